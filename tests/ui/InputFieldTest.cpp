/*
 * Checks a text field from focus to the end of an edit: what typing and keys do to its text, which
 * characters it keeps, what ends an edit, and how a binding of the wrong type is reported.
 * FieldScene builds the scene, in which the field's onEndEdit calls an operation on the Recorder
 * of the object Game. The tests send pointer and key input through the harness, run a frame so
 * that it takes effect, and compare the field's text and the recorded calls, which pile up over a
 * test.
 */
#include "platform/ui/InputField.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using engine::KeyCode;

// Name spans x 120..420, y 455..505 on the default 540 x 960 screen.
std::string FieldScene(const std::string& fields, const std::string& operation = "Name") {
    // The extra fields follow the binding list directly, so they must be empty or begin with a
    // comma. Both texts refuse raycasts, which leaves the pointer to the field they lie on.
    return R"({"objects": [
        {"name": "Game", "components": [{"type": "Recorder"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Name", "components": [
                {"type": "RectTransform", "sizeDelta": [300, 50]},
                {"type": "Image"},
                {"type": "InputField", "textComponent": "Canvas/Name/Text", "placeholder": "Canvas/Name/Placeholder",
                 "onEndEdit": [{"target": "Game", "component": "Recorder", "operation": ")" +
           operation + R"("}])" + fields + R"(}],
             "children": [
                {"name": "Text", "components": [{"type": "Text", "raycastTarget": false}]},
                {"name": "Placeholder", "components": [
                    {"type": "Text", "text": "Your name", "raycastTarget": false}]}]}]}
    ]})";
}

TEST_F(UiTest, AFocusedFieldTakesTypingAndBackspaceAndReturnEndsTheEdit) {
    harness.LoadSceneText(FieldScene(""));
    auto& field = Get<ui::InputField>("Canvas/Name");
    const auto& shown = Get<ui::Text>("Canvas/Name/Text");
    const auto& placeholder = Get<ui::Text>("Canvas/Name/Placeholder");
    harness.TypeText("ignored");  // not focused yet
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(placeholder.enabled());

    // The centre of the field. Tap presses and releases in separate frames, so the focus is
    // already settled when it returns.
    Tap({270, 480});
    EXPECT_TRUE(field.isFocused());
    harness.TypeText("Ab\xC3\xA9");  // "Abé"
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "Ab\xC3\xA9");
    EXPECT_EQ(shown.text, "Ab\xC3\xA9");
    EXPECT_FALSE(placeholder.enabled());
    harness.PressKey(KeyCode::Backspace);  // takes the whole two-byte character
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "Ab");
    // Typing and Backspace alone do not call the binding; only the end of the edit does.
    EXPECT_TRUE(CallsOf("Game").empty());

    harness.PressKey(KeyCode::Return);
    harness.RunFrames(1);
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Name Ab"});
    EXPECT_FALSE(field.isFocused());
    harness.TypeText("x");
    harness.PressKey(KeyCode::Backspace);
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "Ab");

    // No frame runs before the checks, so SetText itself has to update the shown text and the
    // placeholder.
    field.SetText("");
    EXPECT_TRUE(placeholder.enabled());
    EXPECT_EQ(shown.text, "");
}

// One input with the text that must remain of it. A limit of 0 means no limit, as the first case
// shows by keeping five characters.
struct TypingCase {
    ui::ContentType contentType;
    int characterLimit;
    const char* typed;
    const char* kept;
};

TEST_F(UiTest, TypedTextKeepsToTheContentTypeTheLimitAndWellFormedCharacters) {
    harness.LoadSceneText(FieldScene(""));
    auto& field = Get<ui::InputField>("Canvas/Name");
    using ui::ContentType;
    // For whole numbers a minus counts only at the start: "-12a3-4" loses the letter and the
    // second minus and becomes -1234, and a plus is dropped even in front. After the stray byte
    // the "(" survives, so a bad byte does not swallow its neighbour. The literal is split before
    // "c" and "d" because both are hex digits and would otherwise be read as part of the escape.
    const TypingCase cases[] = {
        {ContentType::Standard, 0, "h\xC3\xA9llo\n\t\x7F", "h\xC3\xA9llo"},  // control characters dropped
        {ContentType::Standard, 3, "abcdef", "abc"},
        {ContentType::Standard, 2, "\xC3\xA9\xC3\xA8\xC3\xA0", "\xC3\xA9\xC3\xA8"},  // characters, not bytes
        // A stray byte, a surrogate, an overlong slash and a sequence cut short are all dropped.
        {ContentType::Standard, 0,
         "a\xFF(b\xED\xA0\x80"
         "c\xC0\xAF"
         "d\xE2\x82",
         "a(bcd"},
        {ContentType::Standard, 0, "\xF0\x9F\x8E\xB1!", "\xF0\x9F\x8E\xB1!"},
        {ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {ContentType::IntegerNumber, 3, "12345", "123"},
        {ContentType::IntegerNumber, 0, "+7\xC2\xBD", "7"},
    };
    for (const TypingCase& c : cases) {
        // The type and the limit are set before the text because SetText filters by the rules in
        // force when it is called.
        field.contentType = c.contentType;
        field.characterLimit = c.characterLimit;
        field.SetText(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
    }
}

TEST_F(UiTest, TheEditEndsWhenThePointerPressesElsewhereOrTheFieldGoesAwayOrLocks) {
    harness.LoadSceneText(FieldScene(R"(, "text": "Ann")"));
    const auto& field = Get<ui::InputField>("Canvas/Name");
    Tap({270, 480});
    Tap({270, 480});  // a second click on the focused field keeps the edit going
    EXPECT_TRUE(CallsOf("Game").empty());
    // Well below the field, whose lower edge is at y 455. The edit is reported although the text
    // never changed.
    Tap({270, 100});
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Name Ann"});
    EXPECT_FALSE(field.isFocused());

    harness.Click("Canvas/Name");
    harness.RunFrames(1);
    EXPECT_TRUE(field.isFocused());
    // Switching the object off in mid-edit ends the edit and still reports the text, hence a
    // second call.
    Object("Canvas/Name").SetActive(false);
    harness.RunFrames(1);
    EXPECT_EQ(CallsOf("Game"), (std::vector<std::string>{"Name Ann", "Name Ann"}));
    EXPECT_FALSE(field.isFocused());

    Object("Canvas/Name").SetActive(true);
    harness.Click("Canvas/Name");
    harness.RunFrames(1);
    // Locking the field ends the third edit: the letter typed in the same frame is not taken, and
    // the end is reported once more.
    Get<ui::InputField>("Canvas/Name").interactable = false;
    harness.TypeText("e");
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "Ann");
    EXPECT_EQ(CallsOf("Game").size(), 3u);
}

// Pick takes an integer while the field passes its text, and the mismatch is reported as the scene
// loads, before a frame or an edit. The 0 in the message is the binding's place in the list.
TEST_F(UiTest, AnEndEditBindingMustTakeTheText) {
    harness.LoadSceneText(FieldScene("", "Pick"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"InputField 'Canvas/Name': onEndEdit[0] (Recorder.Pick on 'Game'): "
                                                 "Pick takes an int, the control passes a text"});
}

}  // namespace
}  // namespace zen::test
