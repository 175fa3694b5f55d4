#pragma once
// The Dear ImGui views of the start menu and its dialogs: each form drawn at its pixels in one window the size
// of the form, and the mouse and keyboard turned into the forms' handlers. Tab, Shift+Tab, Up and Down move a
// visible focus over the shown, enabled controls in layout order (it starts on the default button); Space
// presses or toggles the focused control; Left and Right step a focused slider or list; Return presses the
// focused button, else the default one (Alt+Return, the game's full-screen switch, presses nothing); Escape
// presses the cancel button.
//
// Alt and a caption's access letter ("&Video" and Alt+V) presses that button or toggles that check box.
//
// The keyboard focus is the one the player sees: a focused size box takes the typed digits, a key that moves the
// focus takes the typing away from the box it leaves, and once the keyboard has moved the focus the mouse's
// hover lights nothing until the mouse moves again. Back on the menu after a dialog or a game, the focus is on
// the button that opened it.
//
// A message box is drawn as a form of its own: its text, and its buttons in a row at its foot (Return presses the
// focused one, at first the first; Escape gives the box's closed answer).
//
// Runs with or without a renderer: the caller starts ImGui's frame (and its backends' frames, if any) and
// renders it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/front_end.h"
#include "base/message_box.h"

struct ImFont;
struct ImGuiContext;

namespace yeb {

// The form's window: its title and client size.
struct FormFrame {
    std::u16string title;
    int width = 0, height = 0;
};
FormFrame formFrame(FrontEnd& frontEnd);

// The index in ImGui's key state of a letter or digit key, as the window's backend fills it (the keyboard's
// usage order: a at 4, 1 at 30, 0 at 39); -1 for any other character. ImGui's own named keys sit above 256
// until a backend maps them, so that the two never meet.
int accessKeyIndex(char16_t key);

// The font the views draw with; the built-in one when the file is missing.
inline constexpr char DialogFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FrontEndUi {
  public:
    // Makes the ImGui context (the current one while the views live) and its fonts.
    explicit FrontEndUi(const std::filesystem::path& fontFile = DialogFontFile);
    ~FrontEndUi();
    FrontEndUi(const FrontEndUi&) = delete;
    FrontEndUi& operator=(const FrontEndUi&) = delete;

    // One frame of the current form after ImGui::NewFrame. The frame is ended before the action a control asked
    // for runs, so that the action can draw frames of its own (a message box); the caller then renders it.
    void draw(FrontEnd& frontEnd);
    // One frame of a message box after ImGui::NewFrame (opening: its first); the answer of the button pressed.
    std::optional<MessageAnswer> drawBox(const MessageBoxRequest& request, bool opening);
    // The box's window: its caption and the size that holds its text and buttons.
    FormFrame boxFrame(const MessageBoxRequest& request) const;
    // The close box: the current form's close command.
    static void close(FrontEnd& frontEnd);

    // True after a form's first frame or a frame whose action changed the form: the form has to be drawn once
    // more before the next input, so that its controls and its focus are known.
    bool wantsAnotherFrame() const { return formChanged_; }

    // The focused control's position in layout order, -1 before the first frame.
    int focus() const { return focus_; }

  private:
    enum class Kind { Button, Check, List, Slider, Text, Table };
    struct Control {
        Kind kind;
        bool enabled;
    };

    // newView: the form (or box) was not drawn in the frame before.
    void beginFrame(bool newView);
    void endFrame();
    // The ImGui window that covers the display, with the views' font.
    void beginWindow(const char* name);
    void endWindow();
    int addControl(Kind kind, bool enabled);
    bool focused(int id) const { return id == focus_; }
    void outlineFocus(int id);

    bool button(const std::u16string& caption, int left, int top, int width, int height, bool enabled,
                bool isDefault = false, bool isCancel = false);
    void check(const std::u16string& caption, bool& value, int left, int top, bool enabled = true);
    void list(const char* id, const std::vector<std::u16string>& entries, int& selected, int left, int top, int width,
              bool enabled = true);
    void slider(const char* id, Slider& value, int left, int top, int width);
    void textBox(const char* id, std::u16string& text, int left, int top, int width, bool enabled);
    void label(const std::u16string& text, int left, int top, bool enabled = true);

    void drawMenu(FrontEnd& frontEnd);
    void drawVideo(FrontEnd& frontEnd);
    void drawDetail(FrontEnd& frontEnd);
    void drawSound(FrontEnd& frontEnd);
    void drawVoice(FrontEnd& frontEnd);
    void drawLoadSavedGame(FrontEnd& frontEnd);
    void drawInput(FrontEnd& frontEnd);
    // The rows of the controls dialog; Up and Down move its cursor while it has the focus.
    void inputTable(InputOptions& dialog, int left, int top, int width, int height);
    // OK and Cancel at the foot of a dialog of the given size; the dialog closes through the front end.
    void okCancel(FrontEnd& frontEnd, int width, int height, bool okEnabled = true);

    ImGuiContext* context_ = nullptr;
    std::vector<std::uint8_t> fontBytes_;  // the font file's, read once
    ImFont* font_ = nullptr;
    ImFont* footerFont_ = nullptr;
    FrontEndForm form_ = FrontEndForm::Closed;
    bool boxShown_ = false;  // a box was drawn since the last frame of a form
    bool formChanged_ = false;
    bool hoverPlain_ = false;  // the window's hover colours are the plain ones
    bool newForm_ = false;
    int focus_ = -1;
    std::vector<Control> previous_, current_;
    int defaultId_ = -1;
    // This frame's keys, taken once at its start.
    bool space_ = false, returnKey_ = false, escape_ = false, left_ = false, right_ = false;
    bool returnToDefault_ = false;
    bool up_ = false, down_ = false;  // for a focused table
    char16_t accelerator_ = 0;        // the access letter pressed with Alt this frame
    bool focusMoved_ = false;         // a key moved the focus this frame
    bool keyboardLast_ = false;       // the keyboard, not the mouse, was used last
    int returnTo_ = -1;               // the menu button whose dialog or game is open
    int textRequest_ = -1;            // the size box ImGui was last asked to focus, until it has
    int tableRow_ = 0;
    // The one action of this frame, if a control asked for one, run once the frame's drawing no longer reads
    // the form it may change.
    std::optional<std::function<void()>> action_;
};

}  // namespace yeb
