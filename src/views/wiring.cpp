// The view's controls as the form creates them, and the events each hands on.
#include "views/view.h"

#include "core/constants.h"
#include "core/texts.h"
#include "core/twips.h"
#include "views/constants.h"

namespace views {

using core::roundEven;

void View::createForm(const FormPlace &place, std::span<const CreatedControl> order, bool formAcceptsDrops)
{
    core::FormWindow &form = *m_window;
    form.setCaption(texts::ExeName);
    form.setLeft(place.left);
    form.setTop(place.top);
    form.setWidth(place.width);
    form.setHeight(place.height);
    // addControls fills m_c before createEngine hands it to the engine, and the wiring after that
    // calls into both.
    addControls(order);
    createEngine();
    wireDrops(formAcceptsDrops);
    wireInput();
    wirePanelControls();
}

void View::addControls(std::span<const CreatedControl> order)
{
    core::FormWindow &form = *m_window;
    for (const CreatedControl &created : order) {
        // Stays null for the file list and the decode box, which are created but take no place,
        // size or visibility from the table.
        core::Control *control = nullptr;
        switch (created.part) {
        case Part::Drive1: control = m_c.Drive1 = form.addDriveSelector(); break;
        case Part::File1: m_c.File1 = form.addFileList(); break;
        case Part::Dir1: control = m_c.Dir1 = form.addFolderList(); break;
        case Part::Command2: control = m_c.Command2 = form.addButton(texts::Exit, ButtonFontPoints); break;
        case Part::List1: control = m_c.List1 = form.addImageList(); break;
        case Part::Picture1: control = m_c.Picture1 = form.addPictureBox(); break;
        case Part::Picture3: control = m_c.Picture3 = form.addPictureBox(); break;
        case Part::Picture4: control = m_c.Picture4 = form.addPictureBox(); break;
        case Part::Picture2: m_c.Picture2 = form.addDecodeBox(); break;
        case Part::Label1: control = m_c.Label1 = form.addLabel(texts::NoGraphicFiles, core::NoticePoints); break;
        }
        if (!control)
            continue;
        control->setLeft(created.left);
        control->setTop(created.top);
        control->setWidth(created.width);
        control->setHeight(created.height);
        control->setVisible(created.visible);
    }

    // What the trash could not do is said under the empty-folder notice, until the next input.
    m_notice = form.addLabel("", core::NoticePoints);
    // Starts hidden; tell gives it a caption and shows it.
    m_notice->setVisible(false);

    // A revealed panel and the notices are drawn above the pictures.
    for (core::Control *c : std::initializer_list<core::Control *>{
             m_c.Drive1, m_c.Dir1, m_c.List1, m_c.Command2, m_c.Label1, m_notice})
        c->raise();
}

void View::createEngine()
{
    engine::ViewPolicy policy;
    policy.kind = m_kind;
    // The windowed engine sees the picture area AreaW by AreaH as its viewport and may set the
    // window caption; the full-screen engine sees the whole window and gets no caption setter.
    if (m_kind == engine::ViewKind::Windowed) {
        policy.viewport = [this] { return engine::Viewport{double(m_state.AreaW), double(m_state.AreaH)}; };
        policy.setCaption = [this](const std::string &text) { m_window->setCaption(text); };
    } else {
        policy.viewport = [this] { return engine::Viewport{m_window->width(), m_window->height()}; };
    }
    // The engine gets a callback that calls m_env.yield.
    m_engine = std::make_unique<engine::Engine>(m_shared, m_state, m_c, std::move(policy),
                                                m_settings, m_env.screen(), m_env.files(),
                                                m_env.formats(), m_env.programFolder(), [this] { m_env.yield(); });
}

void View::wireDrops(bool formAcceptsDrops)
{
    // Every surface that accepts drops hands them to the engine.
    const core::DropHandler drop = [this](const core::DropPaths &paths) {
        m_engine->DropOpen(paths);
    };
    for (core::Control *c : std::initializer_list<core::Control *>{
             m_c.Picture1, m_c.Picture3, m_c.Picture4, m_c.List1, m_c.Command2, m_c.Label1,
             m_c.Drive1, m_c.Dir1})
        c->onDrop = drop;
    // Only the form's own surface is optional; the listed controls always accept drops.
    if (formAcceptsDrops)
        m_window->onDrop = drop;
}

void View::wireInput()
{
    core::FormWindow &form = *m_window;
    // All three picture slots get the same handlers, so whichever one is NowPic responds.
    wireSlot(m_c.Picture1);
    wireSlot(m_c.Picture3);
    wireSlot(m_c.Picture4);
    form.onMouseDown = [this](const core::MouseEvent &e) {
        // The pointer is recorded before the binding runs, so a zoom command taken by the press
        // works at the press position.
        pointerAt(e, nullptr);
        take(e.button, e.modifiers);
    };
    // A null box means the event's coordinates are already the form's.
    form.onMouseUp = [this](const core::MouseEvent &e) { buttonReleased(e, nullptr); };
    form.onMouseMove = [this](const core::MouseEvent &e) {
        pointerMoved(e, nullptr);
        // The position is rounded with roundEven to compare with the integer edges.
        ShowPanels(roundEven(e.x));
    };
    form.onWheel = [this](const core::WheelEvent &turn) { wheel(turn); };
    // take's result goes back to the form, telling it whether a binding used the key.
    form.onKeyDown = [this](const core::KeyEvent &key) { return take(key.key, key.modifiers, key.repeat); };
    // Closing either view's window ends the whole program.
    form.onClose = [this] { m_host.exitProgram(); };
}

void View::wirePanelControls()
{
    // A left release on the image list redisplays; the right button opens the menu here on
    // release, but on press for the button and the folder list.
    m_c.List1->onMouseUp = [this](const core::MouseEvent &e) {
        if (e.button == core::MouseButton::Left)
            m_engine->Lapper(core::Para::Redisplay);
        else if (e.button == core::MouseButton::Right)
            m_host.showMenu();
    };
    const core::MouseHandler menuOnRightPress = [this](const core::MouseEvent &e) {
        if (e.button == core::MouseButton::Right)
            m_host.showMenu();
    };
    m_c.Command2->onMouseDown = menuOnRightPress;
    m_c.Dir1->onMouseDown = menuOnRightPress;
    m_c.Command2->onClick = [this] { m_host.exitProgram(); };
    // Both changes go through the handlers that check m_pointing and OutFlag before any scan.
    m_c.Drive1->onChange = [this] { DriveChanged(); };
    m_c.Dir1->onChange = [this] { FolderChanged(); };
}

void View::wireSlot(core::PictureBox *box)
{
    // box is captured so positions can be shifted from the box's coordinates to the form's.
    box->onMouseDown = [this, box](const core::MouseEvent &e) {
        pointerAt(e, box);
        take(e.button, e.modifiers);
    };
    box->onMouseUp = [this, box](const core::MouseEvent &e) { buttonReleased(e, box); };
    box->onWheel = [this](const core::WheelEvent &turn) { wheel(turn); };
    // The box reports its own coordinates; the zones are the form's.
    box->onMouseMove = [this, box](const core::MouseEvent &e) {
        pointerMoved(e, box);
        ShowPanels(roundEven(e.x + box->left()));
    };
}

} // namespace views
