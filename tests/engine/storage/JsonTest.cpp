/*
 * Checks how records, numbers and strings are turned into JSON text and back, and the exact
 * messages given when either direction refuses a value. The sample records describe themselves
 * through a table of keys and member pointers, which drives both writing and reading. Most tests
 * compare literal text or bit patterns, since a round trip alone would miss an error made equally
 * in both directions, and comparing floats with == would miss the sign of zero. Failures are
 * compared as whole messages or by their start, so the path and position they name are part of
 * what is tested.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/storage/Json.h"

using ::testing::HasSubstr;

namespace {

// The value 300 does not fit in 8 bits and Mood goes below zero, so a reader or writer that
// ignored the underlying type would give wrong numbers.
enum class WorkbenchName : std::uint16_t { Anvil = 0, Forge = 7, Rack = 300 };
enum class Mood : std::int8_t { Sad = -3, Calm = 0, Glad = 5 };

struct Bench {
    WorkbenchName Name = WorkbenchName::Anvil;
    bool Active = false;
    std::uint16_t Count = 0;
    float Weight = 0.0f;
    // Compares Weight with ==, for which -0.0f and 0.0f are equal. A lost sign shows up just in
    // the written text.
    bool operator==(const Bench&) const = default;
    // The order of this tuple is the order of the keys in the written text, so rearranging it
    // changes the output.
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Name", &Bench::Name), engine::Field("Active", &Bench::Active),
                               engine::Field("Count", &Bench::Count), engine::Field("Weight", &Bench::Weight));
    }
};

// Declared out of alphabetical order, with one JSON key that differs from its member.
struct Sample {
    // The defaults here are mostly not zero, so a member left alone by the reader differs from one
    // that was reset.
    int Zeta = 11;
    float Health = 100.0f;
    std::string Title = "untitled";
    std::vector<Bench> Benches;
    std::vector<int> Ids = {1, 2};
    double Ratio = 0.5;
    // Stored under the key "IsBoss". The read tests use "Boss" to show that the member's own name
    // means nothing to the reader.
    bool Boss = false;
    Mood Temper = Mood::Calm;
    bool operator==(const Sample&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Zeta", &Sample::Zeta), engine::Field("Health", &Sample::Health),
                               engine::Field("Title", &Sample::Title), engine::Field("Benches", &Sample::Benches),
                               engine::Field("Ids", &Sample::Ids), engine::Field("Ratio", &Sample::Ratio),
                               engine::Field("IsBoss", &Sample::Boss), engine::Field("Temper", &Sample::Temper));
    }
};

// One member for each integer width and sign, two enums and a float, so the range tests can pick a
// target type by its key.
struct Widths {
    std::int8_t I8 = 0;
    std::uint8_t U8 = 0;
    std::int16_t I16 = 0;
    std::uint16_t U16 = 0;
    std::int32_t I32 = 0;
    std::uint32_t U32 = 0;
    std::int64_t I64 = 0;
    std::uint64_t U64 = 0;
    WorkbenchName Name = WorkbenchName::Anvil;
    Mood Temper = Mood::Calm;
    float F = 0.0f;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("I8", &Widths::I8), engine::Field("U8", &Widths::U8),
                               engine::Field("I16", &Widths::I16), engine::Field("U16", &Widths::U16),
                               engine::Field("I32", &Widths::I32), engine::Field("U32", &Widths::U32),
                               engine::Field("I64", &Widths::I64), engine::Field("U64", &Widths::U64),
                               engine::Field("Name", &Widths::Name), engine::Field("Temper", &Widths::Temper),
                               engine::Field("F", &Widths::F));
    }
};

// A type that cannot carry Fields() gets its table from a specialisation.
struct External {
    // std::vector<bool> hands out proxy objects instead of references to bool, so code that reads
    // elements in place through a reference does not work for it.
    std::vector<bool> Flags;
    std::vector<std::vector<int>> Grid;
    std::vector<std::string> Names;
    Sample Inner;
    bool operator==(const External&) const = default;
};

} // namespace

// Has to stand outside the unnamed namespace, because a specialisation must be declared in a
// namespace that encloses the template. It must also come before the first use of External as
// JSON.
template <>
struct engine::JsonFields<External> {
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Flags", &External::Flags), engine::Field("Grid", &External::Grid),
                               engine::Field("Names", &External::Names), engine::Field("Inner", &External::Inner));
    }
};

namespace engine {
namespace {

// Returns a marker text when nothing is thrown, so a missing refusal shows up as a failed
// comparison. Exceptions of other types pass through and fail the test.
std::string FormatError(const std::function<void()>& action) {
    try {
        action();
    } catch (const FormatException& error) {
        return error.what();
    }
    return "<no FormatException>";
}

// Every member differs from its default, so one that is skipped in writing or reading breaks the
// comparison. The empty Ids replaces the default {1, 2}, which proves that an empty array is
// written and not left out.
Sample MakeSample() {
    Sample s;
    s.Zeta = -4;
    s.Health = 0.1f;
    s.Title = "Maximus";
    // 65535 is the largest value Count can hold, and -0.0f is there for its sign, which the
    // expected text below shows as -0.0.
    s.Benches = {{WorkbenchName::Forge, true, 3, 1.5f}, {WorkbenchName::Rack, false, 65535, -0.0f}};
    s.Ids = {};
    s.Ratio = 0.1;
    s.Boss = true;
    s.Temper = Mood::Sad;
    return s;
}

TEST(JsonWrite, CompactTextInDeclarationOrderWithEnumsAsNumbers) {
    EXPECT_EQ(
        Serialize(MakeSample()),
        R"({"Zeta":-4,"Health":0.1,"Title":"Maximus","Benches":[{"Name":7,"Active":true,"Count":3,"Weight":1.5},)"
        R"({"Name":300,"Active":false,"Count":65535,"Weight":-0.0}],"Ids":[],"Ratio":0.1,"IsBoss":true,"Temper":-3})");
}

TEST(JsonWrite, StringsAreEscaped) {
    Sample s;
    // The space after \x01 is needed to end the escape before the next character. The last two
    // bytes are one UTF-8 letter, which is expected unescaped in the output.
    s.Title = "say \"hi\"\\ \n\t\x01 \xc3\xa9";
    const std::string text = Serialize(s);
    // The expected text is split because a raw literal would keep \xc3\xa9 as backslashes and
    // letters, while the ordinary literal turns them into bytes.
    EXPECT_THAT(text, HasSubstr(R"("Title":"say \"hi\"\\ \n\t\u0001 )"
                                "\xc3\xa9\""));
    EXPECT_EQ(Deserialize<Sample>(text), s);
}

TEST(JsonRoundTrip, EveryKindReadsBackEqual) {
    External value;
    value.Flags = {true, false, true};
    // An empty row, then rows of different lengths, so the rows cannot be flattened or padded
    // unnoticed.
    value.Grid = {{}, {1}, {2, -3}};
    value.Names = {"", "a", "\xd0\x96"};
    value.Inner = MakeSample();
    const std::string text = Serialize(value);
    EXPECT_EQ(Deserialize<External>(text), value);
    // Comparing text also catches the -0.0 weight, which the comparison of values above cannot
    // tell from 0.0.
    EXPECT_EQ(Serialize(Deserialize<External>(text)), text) << "a second save writes the same text";
}

struct FloatCase {
    float Value;
    const char* Text;
};

TEST(JsonFloats, ShortestTextThatReadsBackToTheSameFloat) {
    // Whole numbers keep a ".0" so that they still read as floating point, while exponent forms
    // such as 1e+10 need none. The largest, smallest normal and smallest subnormal values mark the
    // ends of the range.
    const std::vector<FloatCase> cases = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1e-7f, "1e-07"},
        {3.4e38f, "3.4e+38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {1.0f, "1.0"},
        {-250.0f, "-250.0"},
        {16777216.0f, "16777216.0"},
        {1e10f, "1e+10"},
        {123.456f, "123.456"},
        {2.00383f, "2.00383"},           // a double printer gives 2.0038299999999998 here
        {7.038531e-26f, "7.038531e-26"}, // its text and its double round to different floats
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Serialize(c.Value), c.Text);
        const float back = Deserialize<float>(c.Text);
        // Bits are compared because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.Value));
    }
}

// Every 32771st bit pattern: the text is std::to_chars's shortest form and reads back exactly.
TEST(JsonFloats, SweepOfBitPatternsRoundTripsInShortestForm) {
    int checked = 0;
    // The counter is 64 bits wide because a 32-bit one could never exceed 0xFFFFFFFF and the loop
    // would not end. The odd step makes the low bits vary from one pattern to the next.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 32771) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaNs are refused by the writer and have their own test.
        if (!std::isfinite(value)) continue;
        char buffer[32];
        std::string shortest(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        // std::to_chars writes 1.0f as "1", so the suffix is added here to match the writer.
        // "1e+10" already contains an e and stays as it is.
        if (shortest.find_first_of(".e") == std::string::npos) shortest += ".0";
        const std::string text = Serialize(value);
        ASSERT_EQ(text, shortest) << "bits " << bits;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(Deserialize<float>(text)), static_cast<std::uint32_t>(bits)) << text;
        ++checked;
    }
    // Guards against a sweep that skips nearly everything. The loop visits 131061 patterns, and
    // about 512 of them are not finite.
    EXPECT_GT(checked, 130000);
}

TEST(JsonFloats, ReadsTextFromOtherWriters) {
    // The first text is 0.1f printed with the digits of a double. Integers without a point and a
    // capital E are accepted for a float as well.
    const std::vector<std::pair<const char*, float>> cases = {
        {"0.10000000149011612", 0.1f},
        {"1", 1.0f},
        {"-7", -7.0f},
        {"1E2", 100.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Deserialize<float>(text), value);
    }
}

TEST(JsonFloats, DoublesUseTheirShortestForm) {
    // 0.30000000000000004 needs all 17 digits to read back as the same double, and 5e-324 is the
    // smallest positive double.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Serialize(value), text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Deserialize<double>(text)), std::bit_cast<std::uint64_t>(value));
    }
}

TEST(JsonFloats, NonFiniteValuesCannotBeWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The path in each message leads to the offending member, including its index: the third bench
    // is reported as Benches[2].
    const std::vector<std::pair<Sample, std::string>> cases = {
        {[&] {
             Sample s;
             s.Health = nan;
             return s;
         }(),
         R"(Cannot write JSON value at "Health": nan is not a JSON number)"},
        {[&] {
             Sample s;
             s.Ratio = -static_cast<double>(inf);
             return s;
         }(),
         R"(Cannot write JSON value at "Ratio": -inf is not a JSON number)"},
        {[&] {
             Sample s;
             s.Benches.resize(3);
             s.Benches[2].Weight = inf;
             return s;
         }(),
         R"(Cannot write JSON value at "Benches[2].Weight": inf is not a JSON number)"},
    };
    for (const auto& [sample, message] : cases) {
        EXPECT_EQ(FormatError([&] { (void)Serialize(sample); }), message);
        // Building the value tree refuses the number too, with the same message, so it is not left
        // for the text stage to find.
        EXPECT_EQ(FormatError([&] { (void)ToJson(sample); }), message);
    }
    // A value assembled without a record has had no such check, so printing must find the NaN
    // itself. The outer braces make an object because the pair begins with a string, and the inner
    // ones make an array.
    JsonValue handMade = {{"List", {1.0, std::nan("")}}};
    EXPECT_EQ(FormatError([&] { (void)DumpCompact(handMade); }),
              R"(Cannot write JSON value at "List[1]": nan is not a JSON number)");
}

TEST(JsonFloats, NumbersBeyondTheFloatRangeAreRefused) {
    // The largest float is about 3.4028235e38. The message prints the number as it was parsed, in
    // double precision, so it shows 3.5e+38 and not infinity.
    EXPECT_EQ(FormatError([] { (void)Deserialize<Widths>(R"({"F":3.5e38})"); }),
              R"(Invalid JSON value at "F": 3.5e+38 is out of the range of a 32-bit float)");
    EXPECT_EQ(FormatError([] { (void)Deserialize<Widths>(R"({"F":-1e39})"); }),
              R"(Invalid JSON value at "F": -1e+39 is out of the range of a 32-bit float)");
}

TEST(JsonRead, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    EXPECT_EQ(Deserialize<Sample>("{}"), Sample{});

    Sample expected;
    expected.Zeta = 5;
    // The bench in the text gives just Count, so its other members are expected at the defaults of
    // a new Bench.
    expected.Benches = {Bench{}};
    expected.Benches[0].Count = 9;
    EXPECT_EQ(Deserialize<Sample>(
                  R"({"Extra":{"deep":[1,"x"]},"Zeta":5,"Benches":[{"Count":9,"Colour":"red"}],"Boss":true})"),
              expected)
        << "\"Boss\" is not the key of the Boss member and is ignored";
}

TEST(JsonRead, ArrayReplacesTheWholeVector) {
    Sample s;
    // The default Ids is {1, 2}. Appending would give {1, 2, 7} and overwriting by position {7,
    // 2}, and both would fail here.
    FromJson(ParseJson(R"({"Ids":[7]})"), s);
    EXPECT_EQ(s.Ids, std::vector<int>{7});
    // An empty array clears the vector, unlike a missing key, which leaves it alone.
    FromJson(ParseJson(R"({"Ids":[]})"), s);
    EXPECT_TRUE(s.Ids.empty());
}

TEST(JsonRead, WrongTypeNamesTheFieldPath) {
    // Even 5.0 is refused for an integer, since the written form decides and not the value.
    // Objects and arrays are named by kind, while simple values are quoted. The long string is cut
    // after 40 characters, counting its opening quote, and ends in "...".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {R"({"Zeta":"7"})", R"(Invalid JSON value at "Zeta": expected an integer, found "7")"},
        {R"({"Zeta":1.5})", R"(Invalid JSON value at "Zeta": expected an integer, found 1.5)"},
        {R"({"Zeta":5.0})", R"(Invalid JSON value at "Zeta": expected an integer, found 5.0)"},
        {R"({"Health":"x"})", R"(Invalid JSON value at "Health": expected a number, found "x")"},
        {R"({"Title":null})", R"(Invalid JSON value at "Title": expected a string, found null)"},
        {R"({"IsBoss":1})", R"(Invalid JSON value at "IsBoss": expected true or false, found 1)"},
        {R"({"Temper":"Sad"})", R"(Invalid JSON value at "Temper": expected an integer, found "Sad")"},
        {R"({"Benches":{}})", R"(Invalid JSON value at "Benches": expected an array, found an object)"},
        {R"({"Benches":[{},{},{"Count":true}]})",
         R"(Invalid JSON value at "Benches[2].Count": expected an integer, found true)"},
        {R"({"Benches":[[]]})", R"(Invalid JSON value at "Benches[0]": expected an object, found an array)"},
        {R"({"Ids":[1,2,"3"]})", R"(Invalid JSON value at "Ids[2]": expected an integer, found "3")"},
        {R"({"Zeta":"a very long title that goes on and on and on and on"})",
         R"(Invalid JSON value at "Zeta": expected an integer, found "a very long title that goes on and on a...)"},
        {R"([1])", R"(Invalid JSON value at the top level: expected an object, found an array)"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatError([&] { (void)Deserialize<Sample>(text); }), message);
    }
}

TEST(JsonRead, FailedReadLeavesTheRecordAsItWas) {
    Sample s = MakeSample();
    // Zeta and Title are valid and come before the bad count, so a reader that filled the record
    // as it went would have changed them. The record must be replaced as a whole or not at all.
    EXPECT_THROW(FromJson(ParseJson(R"({"Zeta":1,"Title":"changed","Benches":[{"Count":-1}]})"), s), FormatException);
    EXPECT_EQ(s, MakeSample());
}

struct RangeCase {
    const char* Key;
    const char* Number;
    const char* Error; // nullptr: the number is read exactly
};

TEST(JsonRead, IntegersOutsideTheMemberRangeAreRefused) {
    // Each limit is paired with the number just past it where one is refused, so an off-by-one
    // shows. Minus one must not wrap round to the largest unsigned value. 18446744073709551616 is
    // 2^64, which fits no integer type and is parsed as a double, hence the different message and
    // its ".0". Enums take the range of their underlying type.
    const std::vector<RangeCase> cases = {
        {"I8", "-128", nullptr},
        {"I8", "127", nullptr},
        {"I8", "128", "128 is out of the range of a 8-bit signed integer"},
        {"I8", "-129", "-129 is out of the range of a 8-bit signed integer"},
        {"U8", "255", nullptr},
        {"U8", "-1", "-1 is out of the range of a 8-bit unsigned integer"},
        {"I16", "-32768", nullptr},
        {"I16", "32768", "32768 is out of the range of a 16-bit signed integer"},
        {"U16", "65535", nullptr},
        {"U16", "65536", "65536 is out of the range of a 16-bit unsigned integer"},
        {"I32", "-2147483648", nullptr},
        {"I32", "2147483648", "2147483648 is out of the range of a 32-bit signed integer"},
        {"I32", "-2147483649", "-2147483649 is out of the range of a 32-bit signed integer"},
        {"U32", "4294967295", nullptr},
        {"U32", "4294967296", "4294967296 is out of the range of a 32-bit unsigned integer"},
        {"I64", "-9223372036854775808", nullptr},
        {"I64", "9223372036854775808", "9223372036854775808 is out of the range of a 64-bit signed integer"},
        {"U64", "18446744073709551615", nullptr},
        {"U64", "-1", "-1 is out of the range of a 64-bit unsigned integer"},
        {"U64", "18446744073709551616", "expected an integer, found 18446744073709551616.0"},
        {"Name", "300", nullptr},
        {"Name", "70000", "70000 is out of the range of a 16-bit unsigned integer"},
        {"Temper", "-3", nullptr},
        {"Temper", "200", "200 is out of the range of a 8-bit signed integer"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("{\"") + c.Key + "\":" + c.Number + "}";
        SCOPED_TRACE(text);
        if (c.Error == nullptr) {
            const Widths value = Deserialize<Widths>(text);
            // Writing the member back and comparing text checks all the types with one line,
            // without a separate expected value for each.
            EXPECT_EQ(DumpCompact(ToJson(value)[c.Key]), c.Number);
        } else {
            EXPECT_EQ(FormatError([&] { (void)Deserialize<Widths>(text); }),
                      std::string("Invalid JSON value at \"") + c.Key + "\": " + c.Error);
        }
    }
}

TEST(JsonParse, SyntaxErrorsGiveTheBytePosition) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"",
         "Invalid JSON text at byte 1, line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {R"({"Zeta":1,x})", "Invalid JSON text at byte 11, line 1, column 11: syntax error while parsing object key"},
        {"{\"Zeta\":\n}", "Invalid JSON text at byte 10, line 2, column 1: syntax error while parsing value"},
        {R"({"Zeta":1} x)", "Invalid JSON text at byte 12, line 1, column 12: syntax error while parsing value"},
        {R"({"Ids":[1,2,]})", "Invalid JSON text at byte 13, line 1, column 13: syntax error while parsing value"},
        {"{\"Title\":\"\xff\"}", "Invalid JSON text at byte 11, line 1, column 11: syntax error while parsing value - "
                                 "invalid string: ill-formed UTF-8 byte; last read: '\"?'"},
        {R"({"Ratio":1e400})", "Invalid JSON text: number overflow parsing '1e400'"},
    };
    for (const auto& [text, start] : cases) {
        SCOPED_TRACE(text);
        const std::string message = FormatError([&] { (void)Deserialize<Sample>(text); });
        // Several expected texts give just the start of the message, so the comparison is cut to
        // their length and the full message is printed on failure.
        EXPECT_EQ(message.substr(0, start.size()), start) << message;
    }
}

TEST(JsonWrite, InvalidUtf8IsRefusedWithItsPath) {
    Sample s;
    s.Benches.resize(1);
    // The byte 0xff never occurs in valid UTF-8. Writing it would produce text that the parser
    // refuses, so the error has to come while saving.
    s.Title = "bad \xff";
    EXPECT_EQ(FormatError([&] { (void)Serialize(s); }),
              R"(Cannot write JSON value at "Title": the string is not valid UTF-8)");
}

} // namespace
} // namespace engine
