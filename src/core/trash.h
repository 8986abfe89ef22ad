#pragma once

#include <string>

// The desktop's trash as the views use it: the picture on screen is moved there, and
// the moves of this run are put back, the most recent first.

namespace core {

// Why a move into the trash or back was not made; the view words it.
enum class TrashRefusal {
    None,            // done
    NoTrash,         // no trash can be used for the file's folder or mount
    NotPermitted,    // the folder or the trash cannot be written
    Gone,            // the file, or the folder it goes back to, is not there
    NameTaken,       // another file has the name it goes back to
    AlreadyInTrash,  // the file lies in a trash already
    NotInTrash,      // what was moved is no longer in the trash (it was emptied)
    NotTheSame,      // the trash holds another file under its name now
    NothingToPutBack,
    Failed,          // the file system refused for another reason
};

struct TrashOutcome {
    TrashRefusal refusal = TrashRefusal::None;
    std::string path;   // the picture's full name, where it was or is again
    bool done() const { return refusal == TrashRefusal::None; }
};

class Trash {
public:
    virtual ~Trash() = default;
    // Moves a file into the trash; nothing happens to it when that cannot be done.
    virtual TrashOutcome moveToTrash(const std::string &path) = 0;
    // Puts back the most recent move of this run not yet put back, never over a file
    // that has taken its place, and only the very file that was moved. A move that can
    // never come back (its folder or its file in the trash is gone, or another file
    // lies there) is then forgotten, so that the next call reaches the one before it;
    // one that may still come back (a name taken, a folder shut) stays.
    virtual TrashOutcome putBack() = 0;
};

// Where no trash was given: nothing is ever moved.
class NoTrash : public Trash {
public:
    TrashOutcome moveToTrash(const std::string &path) override { return {TrashRefusal::NoTrash, path}; }
    TrashOutcome putBack() override { return {TrashRefusal::NothingToPutBack, {}}; }
};

} // namespace core
