/*
 * Runs the start menu, its dialogs and the game as one state machine around form_. A menu press
 * creates the dialog object before form_ names it, so whoever reads form() can rely on the object
 * being there. Leaving a dialog or a game drops that object and loads the menu again, except for
 * the input dialog, which returns to the menu as it stands.
 */
#include "app/frontend/front_end.h"

#include "platform/termination.h"

namespace yeb {

bool FrontEnd::open() {
    if (!menu_.load()) {
        form_ = FrontEndForm::Closed;
        return false;
    }
    menu_.activate();
    form_ = FrontEndForm::Menu;
    return true;
}

bool FrontEnd::openShowing(KeptMessageBoxes& kept) {
    kept.showEach(context_.boxes);
    // A signal that arrived while the boxes were up must not be followed by a menu.
    if (terminationSignal() != 0) {
        form_ = FrontEndForm::Closed;
        return false;
    }
    return open();
}

void FrontEnd::showMenu() {
    video_.reset();
    detail_.reset();
    sound_.reset();
    voice_.reset();
    loadSavedGame_.reset();
    // The result can be ignored: a failed load has already set form_ to Closed.
    open();
}

void FrontEnd::play(const std::filesystem::path& saveFile) {
    // Set before the call, because startGame returns only when the game is over.
    form_ = FrontEndForm::Game;
    if (!context_.host.startGame(saveFile)) {
        // The program ends: the menu's objects are released as on its Quit, without showing it again.
        menu_.close();
        form_ = FrontEndForm::Closed;
        return;
    }
    showMenu();
}

void FrontEnd::pressMenuButton(int index) {
    if (form_ != FrontEndForm::Menu) return;
    const FrontEndForm next = menu_.click(index);
    switch (next) {
        case FrontEndForm::Game:
            play({});
            return;
        case FrontEndForm::VideoOptions:
            video_.emplace(context_);
            // Without usable video data the dialog is dropped again and the menu reloaded.
            if (!video_->load()) {
                showMenu();
                return;
            }
            break;
        case FrontEndForm::DetailOptions:
            detail_.emplace(context_);
            break;
        case FrontEndForm::SoundOptions:
            sound_.emplace(context_);
            break;
        case FrontEndForm::VoiceOptions:
            voice_.emplace(context_);
            break;
        case FrontEndForm::LoadSavedGame:
            loadSavedGame_.emplace(context_);
            break;
        case FrontEndForm::InputOptions:
            inputOptions_.emplace(context_.settings.gameFolder, context_.config.readInt(u"Input Change", -1) != 0,
                                  errorLogReport(context_.errorLog), context_.settings.writeFailures);
            break;
        // A result that opens nothing, such as Menu or Closed, simply becomes the form.
        default:
            break;
    }
    form_ = next;
}

void FrontEnd::closeMenu() {
    if (form_ != FrontEndForm::Menu) return;
    menu_.close();
    form_ = FrontEndForm::Closed;
}

void FrontEnd::closeDialog(bool ok) {
    if (ok) {
        if (video_ && !video_->ok()) return;  // OK waits for a usable choice
        if (detail_) detail_->ok();
        if (sound_) sound_->ok();
        if (voice_) voice_->ok();
        if (inputOptions_) inputOptions_->ok();  // a file that cannot be written keeps the choices in memory
    }
    if (inputOptions_) {
        // Back to the menu it opened over; the devices are mapped anew either way.
        inputOptions_.reset();
        context_.host.buildActionMap();
        form_ = FrontEndForm::Menu;
        menu_.activate();
        return;
    }
    // No dialog is open here, so there is nothing to close.
    if (form_ == FrontEndForm::Menu || form_ == FrontEndForm::Closed || form_ == FrontEndForm::Game) return;
    showMenu();
}

void FrontEnd::pressSlot(int slot) {
    if (form_ != FrontEndForm::LoadSavedGame || !loadSavedGame_) return;
    const std::optional<std::filesystem::path> file = loadSavedGame_->click(slot);
    if (!file) return;
    // The path is a copy held in this function, so the dialog can go before the game runs.
    loadSavedGame_.reset();
    play(*file);
}

}  // namespace yeb
