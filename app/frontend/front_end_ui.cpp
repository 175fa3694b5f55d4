/*
 * Draws the form that FrontEnd names as one ImGui window over the whole display and turns mouse
 * and keys into calls back to it. A frame reads the keys first, then lays down its controls one
 * after another, each with its index as id, and last settles the focus. The focus is this code's
 * own: keys move focus_ through the controls recorded in the frame before. A pressed button leaves
 * its work in action_, which draw runs once the ImGui frame has ended, because that work may
 * change the form or play a whole game. Message boxes use the same controls but return an answer.
 */
#include "app/frontend/front_end_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

#include "base/regular_file.h"
#include "base/text.h"

namespace yeb {

namespace {

// The fixed footer line under the game's own; without an audio device it says why there is no sound.
constexpr char FixedFooter[] = "RunTimeYeb 1.0";
constexpr char WithoutSoundFooter[] = "Sound is off: no sound device was found";

constexpr int VideoWidth = 400, VideoHeight = 161;
constexpr int DetailWidth = 420, DetailHeight = 224;
constexpr int SoundWidth = 360, SoundHeight = 105;
constexpr int VoiceWidth = 360, VoiceHeight = 161;
constexpr int InputWidth = 400, InputHeight = 340;
constexpr int InputRowHeight = 17;
constexpr int LabelLeft = 8, ControlLeft = 90;
// A message box: its margin, the width its text wraps at, and its buttons at the foot as the dialogs' OK and
// Cancel stand.
constexpr int BoxMargin = 12, BoxTextWidth = 360;
constexpr int FootButtonWidth = 90, FootButtonHeight = 25, FootButtonGap = 6, FootRight = 10, FootTop = 33;

// Latin-1 and Latin Extended-A: the letters the 8-bit captions of games hold.
constexpr ImWchar GlyphRanges[] = {0x0020, 0x017F, 0};

// True only in the frame the key goes down: the false turns off ImGui's key repeat, so holding Tab
// moves the focus one step. A key without a mapping has a negative index and counts as not
// pressed.
bool keyPressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, false);
}

std::string visible(const std::u16string& caption) {
    return toUtf8(withoutAccessMarkers(caption));
}

// Underlines the caption's access letter in its text as drawn from textPos, in the text's colour (dimmed with
// a disabled control).
void underlineAccessLetter(const std::u16string& caption, ImVec2 textPos) {
    // The position counts in the caption without its markers, so the width of the text before it
    // gives the left end of the line, and the width of the one letter its length.
    const int at = accessKeyPosition(caption);
    if (at < 0) return;
    const std::u16string shown = withoutAccessMarkers(caption);
    // The font draws its glyphs from whole pixels.
    const float left =
        std::floor(textPos.x) + ImGui::CalcTextSize(toUtf8(shown.substr(0, static_cast<size_t>(at))).c_str()).x;
    const float width = ImGui::CalcTextSize(toUtf8(shown.substr(static_cast<size_t>(at), 1)).c_str()).x;
    // The ascent leads from the top of the text to its baseline; the line runs 1.5 pixels below
    // that.
    const float y = std::floor(textPos.y) + std::round(ImGui::GetFont()->Ascent) + 1.5f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(std::round(left), y), ImVec2(std::round(left + width), y),
                                        ImGui::GetColorU32(ImGuiCol_Text));
}

}  // namespace

// Index of a letter or digit in ImGui's key state: a to z are 4 to 29, 1 to 9 are 30 to 38, and 0
// comes after 9 at 39. Anything else, capitals included, gives -1.
int accessKeyIndex(char16_t key) {
    if (key >= u'a' && key <= u'z') return 4 + (key - u'a');
    if (key >= u'1' && key <= u'9') return 30 + (key - u'1');
    return key == u'0' ? 39 : -1;
}

// Title and client size of the current form. The load dialog is read through its optional, so it
// must exist while the form is LoadSavedGame; without saved games it takes its own height for the
// empty case. Menu, Game and Closed share the menu's frame.
FormFrame formFrame(FrontEnd& frontEnd) {
    switch (frontEnd.form()) {
        case FrontEndForm::VideoOptions:
            return {u"Video Options", VideoWidth, VideoHeight};
        case FrontEndForm::DetailOptions:
            return {u"Detail Options", DetailWidth, DetailHeight};
        case FrontEndForm::SoundOptions:
            return {u"Sound Options", SoundWidth, SoundHeight};
        case FrontEndForm::VoiceOptions:
            return {u"Voice Options", VoiceWidth, VoiceHeight};
        case FrontEndForm::LoadSavedGame:
            return {u"Load Saved Game", LoadDialogWidth,
                    frontEnd.loadSavedGame()->anySaved() ? LoadDialogHeight : LoadDialogEmptyHeight};
        case FrontEndForm::InputOptions:
            return {u"Input Options", InputWidth, InputHeight};
        default:
            return {frontEnd.menu().title(), MenuWidth, frontEnd.menu().layout().clientHeight};
    }
}

FrontEndUi::FrontEndUi(const std::filesystem::path& fontFile) {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the forms have fixed places; nothing to remember
    io.LogFilename = nullptr;
    // Our own focus handles the keyboard. Until a backend maps them, ImGui's named keys stand above the
    // window system's key range, where the access letters are.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = 256 + key;
    try {
        fontBytes_ = readRegularFile(fontFile);
    } catch (const std::exception&) {  // the built-in font draws instead
        fontBytes_.clear();
    }
    if (!fontBytes_.empty()) {
        // The bytes stay the view's own: the atlas reads them whenever it builds.
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        const int size = static_cast<int>(fontBytes_.size());
        font_ = io.Fonts->AddFontFromMemoryTTF(fontBytes_.data(), size, 13.0f, &config, GlyphRanges);
        footerFont_ = io.Fonts->AddFontFromMemoryTTF(fontBytes_.data(), size, 11.0f, &config, GlyphRanges);
    }
    // Either font failing replaces both, so the two are never a mix of the file's font and the
    // built-in one.
    if (font_ == nullptr || footerFont_ == nullptr) {
        font_ = footerFont_ = io.Fonts->AddFontDefault();
    }
    // boxFrame measures text with font_, which needs the glyphs built.
    io.Fonts->Build();
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.FramePadding = ImVec2(4, 3);
    style.FrameBorderSize = 1;
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.83f, 0.82f, 0.78f, 1.0f);
    style.Colors[ImGuiCol_Button] = ImVec4(0.90f, 0.89f, 0.86f, 1.0f);
    style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.96f, 0.95f, 0.92f, 1.0f);
    style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.70f, 0.69f, 0.66f, 1.0f);
    style.Colors[ImGuiCol_Border] = ImVec4(0.40f, 0.40f, 0.40f, 1.0f);
}

FrontEndUi::~FrontEndUi() {
    // The atlas only borrows fontBytes_. Members are destroyed after this body, so the bytes
    // outlive the atlas that points at them.
    ImGui::DestroyContext(context_);
}

// The window's close command by form: the menu closes as on Quit, a dialog as on Cancel, and
// during a game or after the end nothing happens here.
void FrontEndUi::close(FrontEnd& frontEnd) {
    switch (frontEnd.form()) {
        case FrontEndForm::Menu:
            frontEnd.closeMenu();
            break;
        case FrontEndForm::Game:
        case FrontEndForm::Closed:
            break;
        default:
            frontEnd.closeDialog(false);
            break;
    }
}

// Reads the keys once for the whole frame and moves the focus before any control is drawn. The
// controls of this frame are not known yet, so the move works on previous_. A new view clears that
// list, since its ids would belong to other controls, and no focus step happens until the next
// frame.
void FrontEndUi::beginFrame(bool newView) {
    newForm_ = newView;
    if (newForm_) {
        focus_ = -1;
        previous_.clear();
    }
    current_.clear();
    defaultId_ = -1;
    action_.reset();
    space_ = keyPressed(ImGuiKey_Space);
    const ImGuiIO& io = ImGui::GetIO();
    // Alt+Return is the game's full-screen switch, never a press here.
    returnKey_ = !io.KeyAlt && (keyPressed(ImGuiKey_Enter) || keyPressed(ImGuiKey_KeyPadEnter));
    escape_ = keyPressed(ImGuiKey_Escape);
    left_ = keyPressed(ImGuiKey_LeftArrow);
    right_ = keyPressed(ImGuiKey_RightArrow);
    accelerator_ = 0;
    if (io.KeyAlt) {
        // The loop also meets the literal's closing zero, for which accessKeyIndex gives -1.
        for (const char16_t key : u"abcdefghijklmnopqrstuvwxyz0123456789") {
            const int index = accessKeyIndex(key);
            if (index >= 0 && ImGui::IsKeyPressed(index, false)) accelerator_ = key;
        }
    }
    const int count = static_cast<int>(previous_.size());
    // On the table the up and down arrows move its row cursor; anywhere else they move the focus
    // as Tab does.
    const bool onTable = focus_ >= 0 && focus_ < count && previous_[static_cast<size_t>(focus_)].kind == Kind::Table;
    up_ = onTable && keyPressed(ImGuiKey_UpArrow);
    down_ = onTable && keyPressed(ImGuiKey_DownArrow);
    int step = 0;
    if (keyPressed(ImGuiKey_Tab)) step = io.KeyShift ? -1 : 1;
    if (!onTable && keyPressed(ImGuiKey_DownArrow)) step = 1;
    if (!onTable && keyPressed(ImGuiKey_UpArrow)) step = -1;
    focusMoved_ = false;
    if (step != 0 && count > 0) {
        int next = focus_ < 0 ? 0 : focus_;
        for (int tries = 0; tries < count; ++tries) {
            // Adding count keeps the remainder from going negative. With three controls, a step
            // forward from 2 gives (2 + 1 + 3) % 3 = 0 and a step back from 0 gives 2. Disabled
            // controls are passed over; if no other is enabled, the search comes round to where it
            // began and the focus stays.
            next = (next + step + count) % count;
            if (previous_[static_cast<size_t>(next)].enabled) break;
        }
        focusMoved_ = next != focus_;
        focus_ = next;
    }
    // A box that keeps typing after the focus has left it would take the digits meant for the next one.
    if (focusMoved_ && ImGui::IsAnyItemActive()) ImGui::ClearActiveID();
    if (focusMoved_ || newForm_) textRequest_ = -1;
    if (step != 0 || up_ || down_ || space_ || returnKey_ || left_ || right_) keyboardLast_ = true;
    // Tested after the keys, so the mouse wins when both are used in one frame.
    if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0 || ImGui::IsAnyMouseDown()) keyboardLast_ = false;
    // Return presses the default button unless the focus is on a button, which then takes the key
    // itself, or on the table, where it chooses a row.
    returnToDefault_ = returnKey_ && !onTable &&
                       (focus_ < 0 || focus_ >= count || previous_[static_cast<size_t>(focus_)].kind != Kind::Button);
}

void FrontEndUi::endFrame() {
    // Catches a focus that is unset, points past the controls just drawn or rests on a disabled
    // one. A new form starts with -1 and so opens on its default button; without a default the
    // focus stays -1.
    if (focus_ < 0 || focus_ >= static_cast<int>(current_.size()) || !current_[static_cast<size_t>(focus_)].enabled) {
        focus_ = defaultId_;
    }
    previous_ = current_;
}

void FrontEndUi::beginWindow(const char* name) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushFont(font_);
    // Remembers whether the two colours below were pushed, so that endWindow pops exactly as many.
    hoverPlain_ = keyboardLast_;
    if (hoverPlain_) {
        // The pointer rests somewhere the player no longer looks: only the focus is lit.
        const ImGuiStyle& style = ImGui::GetStyle();
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, style.Colors[ImGuiCol_Button]);
        ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImVec4(0, 0, 0, 0));
    }
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
}

void FrontEndUi::endWindow() {
    ImGui::End();
    if (hoverPlain_) ImGui::PopStyleColor(2);
    ImGui::PopFont();
}

// The id is the place in drawing order. focus_ and previous_ carry ids from one frame to the next,
// so a form has to draw its controls in a steady order, and that order is also the Tab order.
int FrontEndUi::addControl(Kind kind, bool enabled) {
    current_.push_back({kind, enabled});
    return static_cast<int>(current_.size()) - 1;
}

// Uses the rectangle of the item ImGui drew last, so it must follow its control before anything
// else is drawn.
void FrontEndUi::outlineFocus(int id) {
    if (!focused(id)) return;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x + 2, min.y + 2), ImVec2(max.x - 2, max.y - 2),
                                        IM_COL32(0, 0, 0, 255), 0.0f, 0, 1.0f);
}

// Draws a button and tells whether it was pressed: by a click, by Space or Return on the focus, by
// Return as the default, by Escape as the cancel button, or by Alt with its access letter. The
// caller is expected to store its action at once, which makes later buttons in the same frame
// report false.
bool FrontEndUi::button(const std::u16string& caption, int left, int top, int width, int height, bool enabled,
                        bool isDefault, bool isCancel) {
    const int id = addControl(Kind::Button, enabled);
    if (isDefault) defaultId_ = id;
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::BeginDisabled(!enabled);
    // ImGui tells items apart by their text; the id after ## is not shown and keeps buttons with
    // equal captions distinct.
    const std::string text = visible(caption) + "##" + std::to_string(id);
    bool pressed = ImGui::Button(text.c_str(), ImVec2(static_cast<float>(width), static_cast<float>(height)));
    // Where the button centres its text, inside its frame padding.
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // The true leaves the ## part out of the measure. In a button 90 wide with padding 4, the
    // inner width is 82, so a text 20 wide centred in it starts 4 + (82 - 20) / 2 = 35 from the
    // left edge.
    const ImVec2 textSize = ImGui::CalcTextSize(text.c_str(), nullptr, true);
    const ImVec2 inner(max.x - min.x - 2 * style.FramePadding.x, max.y - min.y - 2 * style.FramePadding.y);
    underlineAccessLetter(
        caption,
        ImVec2(min.x + style.FramePadding.x + std::max(0.0f, (inner.x - textSize.x) * style.ButtonTextAlign.x),
               min.y + style.FramePadding.y + std::max(0.0f, (inner.y - textSize.y) * style.ButtonTextAlign.y)));
    ImGui::EndDisabled();
    outlineFocus(id);
    // Returns before the keys are looked at, so neither Return, Escape nor an access letter can
    // press a disabled button.
    if (!enabled) return false;
    if (focused(id) && (space_ || returnKey_)) pressed = true;
    if (isDefault && returnToDefault_) pressed = true;
    if (isCancel && escape_) pressed = true;
    if (accelerator_ != 0 && accessKey(caption) == accelerator_) pressed = true;
    if (pressed && action_.has_value()) pressed = false;  // one action per frame
    return pressed;
}

void FrontEndUi::check(const std::u16string& caption, bool& value, int left, int top, bool enabled) {
    const int id = addControl(Kind::Check, enabled);
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::BeginDisabled(!enabled);
    const std::string text = visible(caption) + "##" + std::to_string(id);
    ImGui::Checkbox(text.c_str(), &value);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 min = ImGui::GetItemRectMin();
    // The caption starts after the box, a square as high as the frame, and the gap ImGui leaves
    // beside it.
    underlineAccessLetter(
        caption, ImVec2(min.x + ImGui::GetFrameHeight() + style.ItemInnerSpacing.x, min.y + style.FramePadding.y));
    ImGui::EndDisabled();
    outlineFocus(id);
    // Space and the access letter toggle the box; Return does not, it goes to the default button.
    // The mark was drawn already and shows the new value in the next frame.
    if (enabled && ((focused(id) && space_) || (accelerator_ != 0 && accessKey(caption) == accelerator_))) {
        value = !value;
    }
}

void FrontEndUi::list(const char* id, const std::vector<std::u16string>& entries, int& selected, int left, int top,
                      int width, bool enabled) {
    const int control = addControl(Kind::List, enabled);
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::SetNextItemWidth(static_cast<float>(width));
    ImGui::BeginDisabled(!enabled);
    const size_t count = entries.size();
    // An index outside the entries, such as -1 for no choice, shows an empty line.
    const std::string preview =
        selected >= 0 && static_cast<size_t>(selected) < count ? toUtf8(entries[static_cast<size_t>(selected)]) : "";
    if (ImGui::BeginCombo(id, preview.c_str())) {
        for (size_t i = 0; i < count; ++i) {
            // Two entries may have the same words, so the index after ## tells them apart.
            const std::string entry = toUtf8(entries[i]) + "##" + std::to_string(i);
            if (ImGui::Selectable(entry.c_str(), static_cast<int>(i) == selected)) selected = static_cast<int>(i);
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    outlineFocus(control);
    // Left and Right change the choice without opening the list and stop at both ends. From -1,
    // Right chooses entry 0 and Left does nothing.
    if (enabled && focused(control) && count > 0) {
        if (left_ && selected > 0) --selected;
        if (right_ && selected + 1 < static_cast<int>(count)) ++selected;
    }
}

void FrontEndUi::slider(const char* id, Slider& value, int left, int top, int width) {
    const int control = addControl(Kind::Slider, true);
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::SetNextItemWidth(static_cast<float>(width));
    int position = value.position;
    ImGui::SliderInt(id, &position, value.minimum, value.maximum, "%d", ImGuiSliderFlags_AlwaysClamp);
    outlineFocus(control);
    // Left and Right pressed together cancel out. ImGui has clamped only its own change, so a key
    // step at either end hands set a position one outside the range.
    if (focused(control)) position += (right_ ? 1 : 0) - (left_ ? 1 : 0);
    value.set(position);
}

void FrontEndUi::textBox(const char* id, std::u16string& text, int left, int top, int width, bool enabled) {
    const int control = addControl(Kind::Text, enabled);
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::SetNextItemWidth(static_cast<float>(width));
    ImGui::BeginDisabled(!enabled);
    // Four bytes and the closing zero. ImGui edits this buffer, which is filled from text in each
    // frame, and text is written back only when an edit is reported.
    char buffer[5] = {};  // at most four characters
    const std::string current = toUtf8(text).substr(0, 4);
    current.copy(buffer, 4);
    // ImGui takes a box's focus request a frame later: ask once per arrival of the focus (or once the box has let
    // go, as after a click elsewhere), so that no request is still on its way when the focus moves on.
    if (focused(control) && enabled &&
        (focusMoved_ || newForm_ || (!ImGui::IsAnyItemActive() && textRequest_ != control))) {
        // Applies to the next item drawn, so it must stand directly before the InputText.
        ImGui::SetKeyboardFocusHere();
        textRequest_ = control;
    }
    if (ImGui::InputText(id, buffer, sizeof buffer, ImGuiInputTextFlags_CharsDecimal)) text = fromUtf8(buffer);
    // The box has become active, so the request is served; if the box later lets go while it has
    // the focus, it can be asked for again.
    if (ImGui::IsItemActive() && textRequest_ == control) textRequest_ = -1;
    if (ImGui::IsItemActive() && !focused(control)) {
        // A click gives the box the focus; a box that ImGui still activates for a focus since moved on lets go.
        if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            focus_ = control;
        } else {
            ImGui::ClearActiveID();
        }
    }
    ImGui::EndDisabled();
    outlineFocus(control);
}

void FrontEndUi::label(const std::u16string& text, int left, int top, bool enabled) {
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::BeginDisabled(!enabled);
    ImGui::TextUnformatted(toUtf8(text).c_str());
    ImGui::EndDisabled();
}

// Draws one frame of the current form and then runs the action it gave rise to. It needs an ImGui
// frame already begun and ends that frame itself. A message box shown since the last draw makes
// the form count as new, because the box has replaced focus_ and previous_ with its own.
void FrontEndUi::draw(FrontEnd& frontEnd) {
    const bool newForm = frontEnd.form() != form_ || boxShown_;
    form_ = frontEnd.form();
    boxShown_ = false;
    beginFrame(newForm);
    beginWindow("form");
    switch (frontEnd.form()) {
        case FrontEndForm::Menu:
            drawMenu(frontEnd);
            break;
        case FrontEndForm::VideoOptions:
            drawVideo(frontEnd);
            break;
        case FrontEndForm::DetailOptions:
            drawDetail(frontEnd);
            break;
        case FrontEndForm::SoundOptions:
            drawSound(frontEnd);
            break;
        case FrontEndForm::VoiceOptions:
            drawVoice(frontEnd);
            break;
        case FrontEndForm::LoadSavedGame:
            drawLoadSavedGame(frontEnd);
            break;
        case FrontEndForm::InputOptions:
            drawInput(frontEnd);
            break;
        default:
            break;
    }
    endWindow();
    endFrame();
    ImGui::EndFrame();
    if (action_.has_value()) {
        // Moved out before the call: beginFrame resets action_, so a message box drawn from inside
        // the action would otherwise destroy the function while it runs.
        const std::function<void()> action = std::move(*action_);
        action_.reset();
        action();
    }
    // True after a form's first frame, and when the action changed the form or showed a box.
    formChanged_ = newForm || frontEnd.form() != form_ || boxShown_;
}

FormFrame FrontEndUi::boxFrame(const MessageBoxRequest& request) const {
    const std::string text = toUtf8(request.text);
    const ImVec2 textSize = font_->CalcTextSizeA(font_->FontSize, FLT_MAX, BoxTextWidth, text.c_str());
    const int buttons = static_cast<int>(messageChoices(request.buttons).size());
    const int buttonsWidth = buttons * (FootButtonWidth + FootButtonGap) - FootButtonGap + FootRight - BoxMargin;
    const int width = 2 * BoxMargin + std::max(static_cast<int>(std::ceil(textSize.x)), buttonsWidth);
    return {request.caption, width, 2 * BoxMargin + static_cast<int>(std::ceil(textSize.y)) + FootTop};
}

// Draws one frame of a message box and returns the answer once there is one; until then the caller
// draws again, with opening true for the first frame only. Unlike draw it does not call
// ImGui::EndFrame.
std::optional<MessageAnswer> FrontEndUi::drawBox(const MessageBoxRequest& request, bool opening) {
    beginFrame(opening);
    boxShown_ = true;
    const FormFrame frame = boxFrame(request);
    beginWindow("box");
    ImGui::SetCursorPos(ImVec2(BoxMargin, BoxMargin));
    ImGui::PushTextWrapPos(BoxMargin + BoxTextWidth);
    ImGui::TextUnformatted(toUtf8(request.text).c_str());
    ImGui::PopTextWrapPos();
    std::optional<MessageAnswer> answer;
    const std::vector<MessageChoice> choices = messageChoices(request.buttons);
    const int count = static_cast<int>(choices.size());
    for (int i = 0; i < count; ++i) {
        // Placed from the right edge: in a box 208 wide, two buttons stand at 12 and 108. The
        // first choice is the default.
        const int left =
            frame.width - FootRight - FootButtonWidth - (count - 1 - i) * (FootButtonWidth + FootButtonGap);
        if (button(fromUtf8(choices[static_cast<size_t>(i)].caption), left, frame.height - FootTop, FootButtonWidth,
                   FootButtonHeight, true, i == 0)) {
            answer = choices[static_cast<size_t>(i)].answer;
        }
    }
    // Escape stands for closing the box, but a button pressed in the same frame goes first.
    if (escape_ && !answer) answer = closedAnswer(request.buttons);
    endWindow();
    endFrame();
    // The opening frame is drawn once more, so that its buttons and its focus are known.
    formChanged_ = opening;
    return answer;
}

void FrontEndUi::drawMenu(FrontEnd& frontEnd) {
    StartMenu& menu = frontEnd.menu();
    for (int i = 0; i < MenuButtonCount; ++i) {
        const MenuButton& each = menu.buttons()[static_cast<size_t>(i)];
        // A hidden button takes no id, so the ids can lag behind i. That is why the id is read
        // from current_ after the button was drawn.
        if (!each.shown) continue;
        const bool pressed = button(each.caption, MenuButtonLeft, each.top, MenuButtonWidth, MenuButtonHeight,
                                    each.enabled, i == StartNewGameButton, i == QuitButton);
        const int id = static_cast<int>(current_.size()) - 1;
        // Coming back to the menu puts the focus on the button last pressed. If that one is now
        // disabled, endFrame moves it to the default.
        if (newForm_ && i == returnTo_) focus_ = id;
        if (pressed) {
            // The references stay valid because draw runs the action before it returns.
            action_ = [this, &frontEnd, i, id] {
                returnTo_ = i;
                frontEnd.pressMenuButton(i);
                // A game played to its end brings the menu back within this action, with no new form seen.
                if (frontEnd.form() == FrontEndForm::Menu) focus_ = id;
            };
        }
    }
    ImGui::PushFont(footerFont_);
    const auto footer = [](const std::string& text, int top) {
        const float width = ImGui::CalcTextSize(text.c_str()).x;
        ImGui::SetCursorPos(ImVec2(MenuButtonLeft + (MenuButtonWidth - width) / 2, static_cast<float>(top)));
        ImGui::TextUnformatted(text.c_str());
    };
    footer(toUtf8(menu.footer()), menu.layout().footerTop);
    footer(menu.withoutSound() ? WithoutSoundFooter : FixedFooter, menu.layout().fixedFooterTop);
    ImGui::PopFont();
}

// OK and Cancel at the foot of a dialog, drawn last so that they end the Tab order. At a width of
// 400 Cancel stands at 300 and OK at 204. The action goes to closeDialog, which may keep the
// dialog open on OK.
void FrontEndUi::okCancel(FrontEnd& frontEnd, int width, int height, bool okEnabled) {
    const int top = height - FootTop;
    const int cancelLeft = width - FootRight - FootButtonWidth;
    if (button(u"&OK", cancelLeft - FootButtonGap - FootButtonWidth, top, FootButtonWidth, FootButtonHeight, okEnabled,
               true)) {
        action_ = [&frontEnd] { frontEnd.closeDialog(true); };
    }
    if (button(u"&Cancel", cancelLeft, top, FootButtonWidth, FootButtonHeight, true, false, true)) {
        action_ = [&frontEnd] { frontEnd.closeDialog(false); };
    }
}

void FrontEndUi::drawVideo(FrontEnd& frontEnd) {
    VideoOptions& video = *frontEnd.video();
    const int controlWidth = VideoWidth - ControlLeft - 8;
    label(u"Adapter :", LabelLeft, 12);
    const int adapter = video.adapter;
    list("##adapter", video.adapters, video.adapter, ControlLeft, 8, controlWidth);
    // The list has written the new index already; selectAdapter hears of it before the devices are
    // read below, so what it changes in them shows in this frame.
    if (video.adapter != adapter) video.selectAdapter(video.adapter);
    label(u"Device :", LabelLeft, 40);
    std::vector<std::u16string> devices;
    for (const DeviceEntry& each : video.devices) devices.push_back(each.text);
    list("##device", devices, video.device, ControlLeft, 36, controlWidth);
    label(u"Window :", LabelLeft, 68);
    bool windowed = video.windowed();
    check(u"Enable Windowed Mode", windowed, ControlLeft, 64, video.windowCheckEnabled);
    video.setWindowed(windowed);
    label(u"Display :", LabelLeft, 96);
    // Tests the local value, so a click on the check box swaps the controls at once. Two text
    // boxes stand against one list, so OK has id 5 when windowed and 4 in full screen, while the
    // check box stays 2.
    if (windowed) {
        textBox("##width", video.widthText, ControlLeft, 92, 60, video.sizeBoxesEnabled);
        textBox("##height", video.heightText, ControlLeft + 66, 92, 60, video.sizeBoxesEnabled);
    } else {
        list("##mode", video.modes, video.mode, ControlLeft, 92, controlWidth);
    }
    okCancel(frontEnd, VideoWidth, VideoHeight, video.okEnabled());
}

void FrontEndUi::drawDetail(FrontEnd& frontEnd) {
    // The controls write straight into the dialog's object; closeDialog then either calls its ok()
    // or just drops it.
    DetailOptions& detail = *frontEnd.detail();
    label(u"Visual :", LabelLeft, 12);
    check(u"Render translucent and transparent effects.", detail.translucent, ControlLeft, 8);
    check(u"Render shading (smoother lighting, dials and text).", detail.shade, ControlLeft, 32);
    check(u"Render high-light effects (object flashing, etc...).", detail.specular, ControlLeft, 56);
    check(u"Render screen color effects (screen flashing, etc...).", detail.gamma, ControlLeft, 80);
    label(detail.intervalLabel(), LabelLeft, 110);
    slider("##interval", detail.textInterval, LabelLeft, 128, DetailWidth - 2 * LabelLeft);
    label(u"Debug :", LabelLeft, 162, false);
    bool fps = true;  // shown checked, never read
    check(u"Render FPS.", fps, ControlLeft, 158, false);
    okCancel(frontEnd, DetailWidth, DetailHeight);
}

void FrontEndUi::drawSound(FrontEnd& frontEnd) {
    SoundOptions& sound = *frontEnd.sound();
    label(u"Enable :", LabelLeft, 12);
    check(u"Enable Sound Effects and Music", sound.enabled, ControlLeft, 8);
    label(u"Volume :", LabelLeft, 40);
    slider("##volume", sound.volume, ControlLeft, 36, SoundWidth - ControlLeft - 8);
    okCancel(frontEnd, SoundWidth, SoundHeight);
}

void FrontEndUi::drawVoice(FrontEnd& frontEnd) {
    VoiceOptions& voice = *frontEnd.voice();
    const int controlWidth = VoiceWidth - ControlLeft - 8;
    label(u"Enable :", LabelLeft, 12);
    check(u"Enable Voice", voice.enabled, ControlLeft, 8);
    label(u"Voice :", LabelLeft, 40);
    list("##voices", voice.voices, voice.selected, ControlLeft, 36, controlWidth);
    label(u"Speed :", LabelLeft, 68);
    slider("##rate", voice.rate, ControlLeft, 64, controlWidth);
    label(u"Volume :", LabelLeft, 96);
    slider("##volume", voice.volume, ControlLeft, 92, controlWidth);
    okCancel(frontEnd, VoiceWidth, VoiceHeight);
}

// One button for each save slot. Only the dialog without saved games has a Cancel button;
// otherwise Escape or the window's close command leaves it.
void FrontEndUi::drawLoadSavedGame(FrontEnd& frontEnd) {
    const auto& slots = frontEnd.loadSavedGame()->slots;
    bool firstUsable = true;
    for (int i = 0; i < SaveSlotCount; ++i) {
        const SlotButton& slot = slots[static_cast<size_t>(i)];
        // The first slot that can be chosen is the default: the focus opens on it and Return loads it.
        const bool isDefault = slot.enabled && firstUsable;
        if (slot.enabled) firstUsable = false;
        if (button(slot.caption, SlotButtonLeft, slotButtonTop(i), SlotButtonWidth, SlotButtonHeight, slot.enabled,
                   isDefault)) {
            action_ = [&frontEnd, i] { frontEnd.pressSlot(i); };
        }
    }
    if (!frontEnd.loadSavedGame()->anySaved()) {
        label(u"There are no saved games yet.", LabelLeft, 138);
        // The numbers match okCancel's Cancel: 100 is FootRight plus FootButtonWidth, and 33 is
        // FootTop.
        if (button(u"&Cancel", LoadDialogWidth - 100, LoadDialogEmptyHeight - 33, 90, 25, true, true, true)) {
            action_ = [&frontEnd] { frontEnd.closeDialog(false); };
        }
    }
    // With saved games no button listens for Escape, so it is handled here. In the empty dialog
    // Cancel has already stored its action and the test leaves that alone.
    if (escape_ && !action_.has_value()) action_ = [&frontEnd] { frontEnd.closeDialog(false); };
}

// The list of actions and their controls. To the focus it is a single control with one id; the row
// cursor inside it is tableRow_, moved by up_ and down_, which beginFrame sets only while the
// table has the focus. The cursor stops at the first and last row.
void FrontEndUi::inputTable(InputOptions& dialog, int left, int top, int width, int height) {
    const int id = addControl(Kind::Table, true);
    const int rows = static_cast<int>(InputActionCount);
    if (newForm_) tableRow_ = 0;
    const bool moved = up_ || down_;
    if (up_ && tableRow_ > 0) --tableRow_;
    if (down_ && tableRow_ + 1 < rows) ++tableRow_;
    ImGui::SetCursorPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::BeginChild("##controls", ImVec2(static_cast<float>(width), static_cast<float>(height)), true);
    const float controlColumn = static_cast<float>(width) * 0.5f;
    for (int row = 0; row < rows; ++row) {
        const bool waiting = dialog.waiting() == row;
        const bool cursor = focused(id) && row == tableRow_;
        const std::string entry = toUtf8(InputOptions::actionName(row)) + "##row" + std::to_string(row);
        // Rows are 17 apart from 4 down, so row 3 starts at 55; the selectable part is 2 lower
        // than that step, which leaves a gap.
        ImGui::SetCursorPos(ImVec2(4, static_cast<float>(4 + row * InputRowHeight)));
        if (ImGui::Selectable(entry.c_str(), waiting || cursor, ImGuiSelectableFlags_None,
                              ImVec2(0, static_cast<float>(InputRowHeight - 2))) &&
            dialog.editable() && !action_.has_value()) {
            tableRow_ = row;
            action_ = [&dialog, row] { dialog.choose(row); };
        }
        // Scrolls only when the cursor has moved; doing it in each frame would undo the player's
        // own scrolling.
        if (cursor && moved) ImGui::SetScrollHereY();
        ImGui::SameLine(controlColumn);
        const std::u16string control =
            waiting ? (InputOptions::takesKey(row) ? u"Press a key..." : u"Press a controller button...")
                    : dialog.controlOf(row);
        ImGui::TextUnformatted(toUtf8(control).c_str());
    }
    ImGui::EndChild();
    // After EndChild the last item is the whole child window, so the outline goes round the table
    // and not round a row.
    outlineFocus(id);
    // Space or Return chooses the cursor's row, unless a click has already stored an action in
    // this frame.
    if (focused(id) && (space_ || returnKey_) && dialog.editable() && !action_.has_value()) {
        const int row = tableRow_;
        action_ = [&dialog, row] { dialog.choose(row); };
    }
}

void FrontEndUi::drawInput(FrontEnd& frontEnd) {
    InputOptions& dialog = *frontEnd.inputOptions();
    label(dialog.editable() ? u"Choose an action, then press its new key or button."
                            : u"The game's controls (this game keeps them as they are).",
          LabelLeft, 8);
    // The table gets 384 by 269: 8 free on each side, 28 above for the label and 43 below for the
    // buttons. It is control 0, but the focus opens on OK, the default.
    inputTable(dialog, LabelLeft, 28, InputWidth - 2 * LabelLeft, InputHeight - 28 - 43);
    if (button(u"&Defaults", LabelLeft, InputHeight - 33, 90, 25, dialog.editable())) {
        // Stores the call like the other buttons; the dialog stays open, and its OK or Cancel
        // still decides.
        action_ = [&dialog] { dialog.restoreDefaults(); };
    }
    okCancel(frontEnd, InputWidth, InputHeight);
}

}  // namespace yeb
