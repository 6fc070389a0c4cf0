/*
 * Holds one line of text and lets only well-formed UTF-8 into it through typing. Content text and
 * SetText go through Type as well, which filters character by character, so Backspace can count on
 * whole characters. Type and Backspace both end in Show, which copies the text to the label and
 * switches the placeholder. The focus itself is kept by the event system, which this class only
 * asks.
 */
#include "platform/ui/InputField.h"

#include <array>
#include <limits>

#include "platform/ui/EventSystem.h"

namespace zen::ui {

namespace {

// In the order of ContentType's enumerators; a new enumerator needs its name at the same position.
constexpr std::array<std::string_view, 2> kContentTypeNames{"Standard", "IntegerNumber"};

/// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when it is not one
/// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut end).
std::size_t SequenceLength(std::string_view bytes) {
    // Plain char may be signed, which would make a byte such as 0xE0 negative in the comparisons
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // These bounds hold for the second byte only; four lead bytes narrow them. E0 80 80 is refused
    // because 0x80 lies below 0xA0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is compared first, so a sequence cut short is never read past its end.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Every byte but a continuation byte starts a character: C3 A9 counts as one.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::span<const std::string_view> EnumNames(ContentType) { return kContentTypeNames; }

void InputField::Fields(engine::FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("text", text_);
    v.Field("characterLimit", characterLimit);
    v.Field("contentType", contentType);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("onEndEdit", onEndEdit);
}

void InputField::Awake() {
    // A copy, as SetText clears the text before reading it.
    SetText(std::string(text_));
    // The check compares only the argument's kind, so the text can stay empty here.
    const engine::OperationCall passed{engine::ArgumentKind::Text, 0, {}};
    ReportBadBindings(onEndEdit, *this, "onEndEdit", &passed);
}

void InputField::OnEnable() { Show(); }

void InputField::PointerClick() {
    if (!IsInteractable()) return;
    if (EventSystem* events = EventSystem::current()) events->Focus(*this);
}

void InputField::SetText(std::string_view text) {
    text_.clear();
    Type(text);
}

bool InputField::isFocused() const {
    const EventSystem* events = EventSystem::current();
    return events && events->focused() == this;
}

void InputField::Type(std::string_view typed) {
    const std::size_t limit =
        characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : std::numeric_limits<std::size_t>::max();
    std::size_t count = CharacterCount(text_);
    for (std::size_t i = 0; i < typed.size() && count < limit;) {
        const std::size_t length = SequenceLength(typed.substr(i));
        // Only one byte is skipped, so a good character right after a bad byte is still kept.
        if (length == 0) {
            ++i;
            continue;
        }
        const std::string_view character = typed.substr(i, length);
        i += length;
        const char first = character.front();
        if (length == 1 && (static_cast<unsigned char>(first) < 0x20 || first == 0x7F)) continue;
        // The minus is tested against the text kept so far: "1-2" becomes "12", while "a-5"
        // becomes "-5" because the dropped letter leaves the text empty.
        if (contentType == ContentType::IntegerNumber &&
            !((first >= '0' && first <= '9') || (first == '-' && text_.empty())))
            continue;
        text_ += character;
        ++count;
    }
    Show();
}

void InputField::Backspace() {
    // The text is always well-formed, so the last lead byte starts the last character.
    while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
    // What is left of the last character is its lead byte, or its only byte.
    if (!text_.empty()) text_.pop_back();
    Show();
}

void InputField::EndEdit() {
    const engine::OperationCall passed{engine::ArgumentKind::Text, 0, text_};
    CallBindings(onEndEdit, *this, "onEndEdit", &passed);
}

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

}  // namespace zen::ui
