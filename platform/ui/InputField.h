#pragma once
// A one-line text entry. A click focuses it; while focused it takes the typed text and Backspace,
// and Return (or a press elsewhere, or the field going away) ends the edit, which calls the
// onEndEdit bindings with the text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/OperationBinding.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace zen::ui {

enum class ContentType { Standard, IntegerNumber };
[[nodiscard]] std::span<const std::string_view> EnumNames(ContentType);

class InputField final : public Selectable {
public:
    /// Characters (not bytes) it holds at most; 0 or less for no limit.
    std::int32_t characterLimit = 0;
    /// IntegerNumber takes digits and a leading minus sign only.
    ContentType contentType = ContentType::Standard;
    /// Shows the text.
    engine::Ref<Text> textComponent;
    /// Enabled while the text is empty.
    engine::Ref<Graphic> placeholder;
    /// Called with the text as a text argument.
    std::vector<OperationBinding> onEndEdit;

    void Fields(engine::FieldVisitor& v) override;
    /// Puts content text through the same checks as typing and reports bad bindings.
    void Awake() override;
    void OnEnable() override;
    /// Focuses it.
    void PointerClick() override;

    [[nodiscard]] const std::string& text() const { return text_; }
    /// Keeps what typing it would keep: valid UTF-8, no control characters, the content type, the limit.
    void SetText(std::string_view text);
    [[nodiscard]] bool isFocused() const;

    /// Typed text, appended as far as the checks allow.
    void Type(std::string_view typed);
    /// Removes the last character.
    void Backspace();
    /// Calls the onEndEdit bindings with the text.
    void EndEdit();

private:
    void Show();

    std::string text_;
};

}  // namespace zen::ui
