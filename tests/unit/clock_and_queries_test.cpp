/*
 * Checks the clock, date-picture and query statements. formatDatePicture is driven directly over a
 * table of pictures, and displayYear and secondsSinceMidnightUtc are checked as plain arithmetic.
 * Each statement handler runs through the StatementTest fixture's call; its result is read back
 * with text, intResult, floatResult and resultType, and a failure leaves its code in in.errorCode.
 * The real clock keeps moving, so DATE and TIME texts are checked by shape with hasShape, not by
 * value.
 */
#include "statements/system/clock_and_queries.h"

#include <cctype>

#include "core/error_codes.h"
#include "platform/platform.h"
#include "statement_fixture.h"
#include "values/evaluator.h"

namespace basalt {
namespace {

using testing::expr;
using testing::name;
using testing::num;
using testing::str;

// Adds nothing to StatementTest; it only gives these tests their own suite name.
class ClockAndQueries : public testing::StatementTest {};

// True when `text` has the shape of `picture`, where "9" stands for any digit.
bool hasShape(const std::string& text, const char* picture) {
    // A length mismatch fails at once, which lets the loop index picture by text's positions;
    // "12:34" against "99:99" passes, "1:34" fails here.
    if (text.size() != std::strlen(picture)) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast to unsigned char keeps isdigit defined for bytes above 127, which may be
        // negative as plain char.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // A '9' demands a digit, and every other picture character must match exactly, so
        // "99-99-9999" rejects "05/03/2026".
        if (picture[i] == '9' ? !digit : text[i] != picture[i]) return false;
    }
    return true;
}

TEST(DatePicture, FormatsEveryElement) {
    // The fourth field supplies the weekday name: 4 gives Thursday here and 1 gives Monday for
    // early, as the expectations show.
    const platform::DateTime thursday{2026, 3, 5, 4, 9, 7, 3};
    const platform::DateTime early{2009, 11, 23, 1, 0, 0, 0};
    // Case holds the date by reference, so both DateTime objects above must outlive the loop.
    struct Case {
        const platform::DateTime& date;
        const char* picture;
        const char* expected;
    };
    // As the expectations trace, single letters drop the leading zero (d gives 5, y gives 26 and
    // 9), yyyyy still gives four digits, '' gives one quote, an unclosed quote copies the rest
    // literally, h, mm and tt are not elements, and a null picture gives the M/d/yyyy default.
    const Case cases[] = {
        {thursday, "dd/MM/yyyy", "05/03/2026"},
        {thursday, "d M y", "5 3 26"},
        {thursday, "ddd',' MMM dd yy", "Thu, Mar 05 26"},
        {thursday, "dddd d MMMM", "Thursday 5 March"},
        {early, "dddd MMMM y yy yyyyy", "Monday November 9 09 2009"},
        {thursday, "'day' d", "day 5"},
        {thursday, "'It''s' d", "It's 5"},
        {thursday, "'' d", "' 5"},
        {thursday, "'open d", "open d"},
        {thursday, "gg yyyy", "A.D. 2026"},
        {thursday, "h:mm tt", "h:mm tt"},
        {thursday, nullptr, "3/5/2026"},
        {thursday, "", ""},
    };
    for (const Case& c : cases) {
        char out[256];
        // The message streams c.expected rather than c.picture, since the picture may be null.
        ASSERT_TRUE(platform::formatDatePicture(c.picture, c.date, out, sizeof out)) << c.expected;
        EXPECT_STREQ(out, c.expected);
    }
    // The buffer is pre-filled so the check below shows a failed format leaves an empty string,
    // not the old bytes; "Thursday March" needs 15 bytes, more than 8.
    char small[8] = "xxxxxxx";
    EXPECT_FALSE(platform::formatDatePicture("dddd MMMM", thursday, small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(ClockArithmetic, YearsAndSecondsSinceMidnight) {
    // 2026, 1980 and 2079 come back unchanged, while 1979 comes back 100 higher.
    EXPECT_EQ(displayYear(2026), 2026);
    EXPECT_EQ(displayYear(1980), 1980);
    EXPECT_EQ(displayYear(1979), 2079);
    EXPECT_EQ(displayYear(2079), 2079);
    EXPECT_EQ(secondsSinceMidnightUtc(0), 0.0f);
    // 86400 × 20000 is a whole number of days, so only 3723 seconds (1 h 2 min 3 s) remain after
    // midnight.
    EXPECT_EQ(secondsSinceMidnightUtc(86400ull * 20000 + 3723), 3723.0f);
}

TEST_F(ClockAndQueries, DateAndTimeTexts) {
    ASSERT_TRUE(call(stmtDate, {}));
    // DATE without a picture uses hyphens, unlike the slash default formatDatePicture gives for a
    // null picture.
    EXPECT_TRUE(hasShape(text(), "99-99-9999")) << text();
    EXPECT_EQ(resultType(), kTypeString);
    ASSERT_TRUE(call(stmtTime, {}));
    EXPECT_TRUE(hasShape(text(), "99:99:99")) << text();
    // A picture argument follows the same rules, so the quoted word is copied and yyyy gives four
    // digits.
    ASSERT_TRUE(call(stmtDate, {str("'year' yyyy")}));
    EXPECT_TRUE(hasShape(text(), "year 9999")) << text();
    // A picture whose result would pass 255 characters gives an empty text.
    std::string longPicture;
    // 40 copies of "dddd " make only 200 picture bytes, but each full weekday name has at least
    // six letters, so the result passes 280 characters; DATE still succeeds and returns an empty
    // text.
    for (int i = 0; i < 40; ++i)
        longPicture += "dddd ";
    ASSERT_TRUE(call(stmtDate, {str(longPicture)}));
    EXPECT_EQ(text(), "");
    // TIMER is checked only by its float type and range, since the clock moves.
    ASSERT_TRUE(call(stmtTimer, {}));
    EXPECT_EQ(resultType(), kTypeFloat);
    EXPECT_GE(floatResult(), 0.0f);
    EXPECT_LT(floatResult(), 86400.0f);

    // Two pictures are one too many and TIME takes none; a number where the picture goes is a type
    // error, not a count error.
    EXPECT_FALSE(call(stmtDate, {str("d"), str("d")}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
    EXPECT_FALSE(call(stmtTime, {num("1")}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
    EXPECT_FALSE(call(stmtDate, {num("1")}));
    EXPECT_EQ(in.errorCode, kErrWrongType);
}

TEST_F(ClockAndQueries, AppDirIsTheExecutablesDirectory) {
    ASSERT_TRUE(in.exeDir.assign("/opt/app/"));
    ASSERT_TRUE(call(stmtAppDir, {}));
    EXPECT_EQ(text(), "/opt/app/");
    // A 301-byte directory text comes back cut to 260 characters.
    ASSERT_TRUE(in.exeDir.assign(("/" + std::string(300, 'd')).c_str()));
    ASSERT_TRUE(call(stmtAppDir, {}));
    EXPECT_EQ(text().size(), 260u);
}

TEST_F(ClockAndQueries, AutodefineSwitch) {
    ASSERT_TRUE(call(stmtSetImplicitDeclare, {str("off")}));
    EXPECT_FALSE(in.implicitDeclare);
    // The switch word is matched without regard to case.
    ASSERT_TRUE(call(stmtSetImplicitDeclare, {str("On")}));
    EXPECT_TRUE(in.implicitDeclare);
    // An unknown word fails with kErrBadSwitch and leaves the previous setting (on) untouched.
    EXPECT_FALSE(call(stmtSetImplicitDeclare, {str("no")}));
    EXPECT_EQ(in.errorCode, kErrBadSwitch);
    EXPECT_TRUE(in.implicitDeclare);
    EXPECT_FALSE(call(stmtSetImplicitDeclare, {num("1")}));
    EXPECT_EQ(in.errorCode, kErrWrongType);
}

TEST_F(ClockAndQueries, NamedValuesAreUpperCasedAndReadByExpressions) {
    // The statement upper-cases the name, so "abc" and "ABC" are one entry and the second call
    // replaces 1 with 2.
    ASSERT_TRUE(call(stmtSetNamedValue, {str("abc"), num("1")}));
    ASSERT_TRUE(call(stmtSetNamedValue, {str("ABC"), num("2")}));
    std::int32_t value = 0;
    EXPECT_TRUE(in.namedValues.find("ABC", value));
    EXPECT_EQ(value, 2);
    // The list itself is case sensitive, so only the upper-cased key is stored.
    EXPECT_FALSE(in.namedValues.find("abc", value));
    // The evaluator reaches the stored ABC from @abc, so 2 + 1 gives 3.
    EXPECT_DOUBLE_EQ(evaluateExpression(in, "@abc + 1"), 3.0);
    EXPECT_FALSE(call(stmtSetNamedValue, {str("x")}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
    // The value must be numeric; a string gives kErrNumberExpected.
    EXPECT_FALSE(call(stmtSetNamedValue, {str("x"), str("1")}));
    EXPECT_EQ(in.errorCode, kErrNumberExpected);
}

TEST_F(ClockAndQueries, VariableQueries) {
    Variable* target = declare("i", kTypeInt);
    Variable* p = declare("p", kTypePointer);
    declare("q", kTypePointer);
    declare("arr[3]", kTypeInt);
    Variable* s = declare("s", kTypeString);
    ASSERT_TRUE(target && p && s);

    // Once p points at the int, the query returns the target's type code itself as an int result.
    pointAt(p, target);
    ASSERT_TRUE(call(stmtPointerTargetType, {name("p")}));
    EXPECT_EQ(resultType(), kTypeInt);
    EXPECT_EQ(intResult(), kTypeInt);
    ASSERT_TRUE(call(stmtPointerTargetType, {name("q")}));
    // A pointer that points at nothing gives -1 rather than failing.
    EXPECT_EQ(intResult(), -1);
    // A non-pointer argument is a type error.
    EXPECT_FALSE(call(stmtPointerTargetType, {name("i")}));
    EXPECT_EQ(in.errorCode, kErrWrongType);

    const struct {
        testing::Arg arg;
        int expected;
    } arrays[] = {{name("i"), 0}, {name("s"), 1}, {name("arr"), 1}, {name("p"), 0}, {num("4"), 0}};
    for (const auto& c : arrays) {
        ASSERT_TRUE(call(stmtIsArray, {c.arg})) << c.arg.text;
        EXPECT_EQ(intResult(), c.expected) << c.arg.text;
    }
    // Aiming p at the string turns its answer to 1, so the answer follows the pointer's target.
    pointAt(p, s);
    ASSERT_TRUE(call(stmtIsArray, {name("p")}));
    EXPECT_EQ(intResult(), 1);
}

TEST_F(ClockAndQueries, ReservedIsZeroAndTakesNoArguments) {
    ASSERT_TRUE(call(stmtReservedZero, {}));
    EXPECT_EQ(resultType(), kTypeInt);
    EXPECT_EQ(intResult(), 0);
    // Unlike the other statements, an extra argument here gives kErrBadArgument, not
    // kErrWrongArgCount.
    EXPECT_FALSE(call(stmtReservedZero, {num("1")}));
    EXPECT_EQ(in.errorCode, kErrBadArgument);
}

}  // namespace
}  // namespace basalt
