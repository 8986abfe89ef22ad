#pragma once

// A stand-in for the decoder of the background provider: answers a picture of
// one colour per file at the size asked, holds chosen files back until the
// test lets them go, pauses as a real decode does when the provider holds it,
// and tells which files were started and which cancelled.

#include "imaging/backgroundpictureprovider.h"
#include "imaging/decodehold.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace gated {

class GatedDecoder {
public:
    GatedDecoder() : m_state(std::make_shared<State>()) {}

    // What the provider runs on its workers. The state outlives the provider's threads.
    imaging::BackgroundPictureProvider::Decoder decoder() const
    {
        std::shared_ptr<State> state = m_state;
        return [state](const imaging::PictureSource &source, QSize size,
                       const std::atomic<bool> &cancel, bool) -> imaging::DecodedPicture {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->started.push_back(source.file);
            state->threads.insert(QThread::currentThread());
            state->changed.notify_all();
            // The provider sets cancel without telling anyone: look now and then.
            while (!cancel && (state->holdAll || state->held.count(source.file))
                   && !state->released.count(source.file))
                state->changed.wait_for(lock, std::chrono::milliseconds(1));
            // Where a real decode would pause when its provider holds it.
            lock.unlock();
            imaging::DecodeHold::pausePoint(&cancel);
            lock.lock();
            if (cancel) {
                state->cancelled.push_back(source.file);
                return QImage();
            }
            state->finished.push_back(source.file);
            if (state->failing.count(source.file))
                return QImage();
            if (state->decodeFiles) {
                lock.unlock();
                return imaging::decodePicture(source, size, &cancel);
            }
            QImage image(size, QImage::Format_RGB32);
            const auto colour = state->colours.find(source.file);
            image.fill(colour == state->colours.end() ? QColor(Qt::gray) : colour->second);
            return image;
        };
    }

    void holdAll()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->holdAll = true;
    }
    void hold(const std::string &file)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->held.insert(file);
        m_state->released.erase(file);
    }
    void release(const std::string &file)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->released.insert(file);
        m_state->changed.notify_all();
    }
    void releaseAll()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->holdAll = false;
        m_state->held.clear();
        m_state->changed.notify_all();
    }
    // Decode the real files once let go, instead of painting colours.
    void decodeFiles()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->decodeFiles = true;
    }
    void fail(const std::string &file)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->failing.insert(file);
    }
    void colour(const std::string &file, QColor c)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->colours[file] = c;
    }

    std::vector<std::string> started() const { return copy(&State::started); }
    std::vector<std::string> cancelled() const { return copy(&State::cancelled); }
    std::vector<std::string> finished() const { return copy(&State::finished); }
    int startedCount(const std::string &file) const
    {
        const std::vector<std::string> all = started();
        return int(std::count(all.begin(), all.end(), file));
    }
    bool ranOnlyOff(QThread *thread) const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return !m_state->threads.empty() && !m_state->threads.count(thread);
    }

    // Waits, handling events, until the file's decode has begun on a worker.
    bool waitStarted(const std::string &file, int ms = 5000) const
    {
        return QTest::qWaitFor([&] { return startedCount(file) > 0; }, ms);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool holdAll = false;
        bool decodeFiles = false;
        std::set<std::string> held, released, failing;
        std::map<std::string, QColor> colours;
        std::vector<std::string> started, cancelled, finished;
        std::set<QThread *> threads;
    };

    std::vector<std::string> copy(std::vector<std::string> State::*list) const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return (*m_state).*list;
    }

    std::shared_ptr<State> m_state;
};

} // namespace gated
