// What both renderers draw for a text field: its caret's blinking, its text's colour and place.
#include <gtest/gtest.h>

#include "engine/draw_plan.hpp"

namespace {

using namespace eng::draw;

TEST(DrawPlan, TheCaretBlinksFromTheLastChangeOfItsFieldAndIsForgottenWhenNotDrawn) {
    eng::Node field("field");
    field.input.emplace();
    field.input->focused = true;
    const Rect r{0, 0, 400, 100};
    Caret caret;
    struct Step { double clock; std::string text; bool lit; double next; };
    const Step steps[] = {
        {10.0, "", true, 10.53},      // took the focus: lit at once
        {10.6, "", false, 11.06},
        {11.2, "A", true, 11.73},     // typing restarts the blink
        {11.8, "A", false, 12.26},
        {12.4, "A", true, 12.79},
    };
    for (const Step& s : steps) {
        field.input->text = s.text;
        caret.beginFrame(s.clock);
        FieldPlan f = planField(field, r, 1, 1, caret);
        caret.endFrame();
        EXPECT_TRUE(caret.shown()) << s.clock;
        EXPECT_EQ(caretBar(f, r, 200, 0, caret).has_value(), s.lit) << s.clock;
        EXPECT_NEAR(caret.nextBlink(), s.next, 1e-9) << s.clock;
    }
    // A frame without the field forgets it: drawn again, it starts lit.
    caret.beginFrame(12.6);
    caret.endFrame();
    EXPECT_FALSE(caret.shown());
    caret.beginFrame(12.7);
    FieldPlan f = planField(field, r, 1, 1, caret);
    EXPECT_TRUE(caretBar(f, r, 200, 0, caret).has_value());
}

TEST(DrawPlan, AFieldsTextReadsOnItsBackgroundAndKeepsToItsEndWhenTooLong) {
    eng::Node field("field");
    field.input.emplace();
    field.input->placeholder = "Seu nome";
    const Rect r{10, 20, 400, 100};
    Caret caret;
    caret.beginFrame(0);

    FieldPlan f = planField(field, r, 2, 1, caret);
    EXPECT_EQ(f.rgb, 0x2B2250u);                  // no background: dark text
    EXPECT_EQ(f.look.text, "Seu nome");           // the placeholder, faded and regular
    EXPECT_FALSE(f.look.bold);
    EXPECT_FLOAT_EQ(f.textAlpha, 0.5f);
    EXPECT_EQ(f.look.px, 42);                     // 50 units high: type 0.42 of that, at 2 pixels a unit
    EXPECT_FALSE(caretBar(f, r, 0, 0, caret));    // not focused: no caret

    field.image.emplace();
    field.image->color = eng::Color::hex(0x20184A);
    field.input->text = "Ana";
    field.input->focused = true;
    f = planField(field, r, 2, 1, caret);
    EXPECT_EQ(f.rgb, 0xFFFFFFu);                  // on a dark background: white text
    EXPECT_EQ(f.look.text, "Ana");
    EXPECT_TRUE(f.look.bold);

    FieldText fits = placeFieldText(f, r, 100, 40);
    EXPECT_FALSE(fits.overflow);
    EXPECT_FLOAT_EQ(fits.at.x, 160);              // centred
    EXPECT_FLOAT_EQ(fits.at.y, 50);
    FieldText wide = placeFieldText(f, r, 500, 40);
    EXPECT_TRUE(wide.overflow);                   // its end shows, inside the padding
    EXPECT_FLOAT_EQ(wide.x + 500, r.x + r.w - f.pad);
    EXPECT_EQ(wide.clip.x0, 54);
    EXPECT_EQ(wide.clip.x1, 366);
}

}  // namespace
