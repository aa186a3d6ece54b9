/*
 * Drives an integer input field through injected pointer, text and key events and checks its text,
 * focus, placeholder and caret. The fixture builds a box with a text and a placeholder child and
 * records what onEndEdit passes in ended_. A test has to tap the box first, since typing reaches
 * the field only while it is focused.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Input;
using engine::InputField;

namespace {

class InputFieldTest : public ui_testing::UiFixture {
protected:
    InputFieldTest() {
        engine::RectTransform* box = Box("levelField", {540, 960}, {400, 80});
        box->gameObject().AddComponent<engine::UiImage>();
        field_ = box->gameObject().AddComponent<InputField>();
        auto* text = engine::RectTransform::Create("Text", &box->transform());
        text->SetStretch();
        field_->textComponent = text->gameObject().AddComponent<engine::Text>();
        auto* hint = engine::RectTransform::Create("Placeholder", &box->transform());
        hint->SetStretch();
        field_->placeholder = hint->gameObject().AddComponent<engine::Text>();
        field_->contentType = engine::InputContentType::IntegerNumber;
        field_->onEndEdit.AddListener([this](const std::string& t) { ended_.push_back(t); });
        Frames(1);
    }
    // The frame after the injection lets the field take the text in before the caller checks it.
    void Type(const std::string& text) {
        Input::InjectText(text);
        Frames(1);
    }
    void Key(const std::string& name) {
        Input::InjectKey(name, true);
        Input::InjectKey(name, false);
        Frames(1);
    }

    InputField* field_ = nullptr;
    std::vector<std::string> ended_;
};

TEST_F(InputFieldTest, APressFocusesItAndTypedDigitsGoIn) {
    Type("5");
    EXPECT_EQ("", field_->text());  // not focused yet: typing goes nowhere
    Tap({540, 960});
    EXPECT_TRUE(field_->isFocused());
    // The letter is dropped by the integer content type and the minus because it does not come
    // first, which leaves 123.
    Type("12a-3");
    EXPECT_EQ("123", field_->text());
    EXPECT_EQ("123", field_->textComponent->text);
    EXPECT_FALSE(field_->placeholder->enabled());
    Key("Backspace");
    EXPECT_EQ("12", field_->text());
    Key("Return");
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ((std::vector<std::string>{"12"}), ended_);
    Type("9");
    EXPECT_EQ("12", field_->text());
}

TEST_F(InputFieldTest, AMinusOnlyLeadsAndAPressElsewhereEndsTheEdit) {
    Tap({540, 960});
    Type("-4-2");
    EXPECT_EQ("-42", field_->text());
    // The box covers x 340 to 740 and y 920 to 1000, so this press lands outside it and ends the
    // edit as Return does.
    Tap({100, 100});
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ((std::vector<std::string>{"-42"}), ended_);
    field_->SetText("");
    EXPECT_TRUE(field_->placeholder->enabled());
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    Tap({540, 960});
    int on = 0, off = 0;
    // More than 20 of the 120 frames must fall on each side: a caret stuck on or off fails, while
    // the exact blink rate stays open.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        (field_->textComponent->caretVisible ? on : off) += 1;
    }
    EXPECT_GT(on, 20);
    EXPECT_GT(off, 20);
    Key("Return");
    EXPECT_FALSE(field_->textComponent->caretVisible);
}

}  // namespace
