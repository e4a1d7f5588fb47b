// What the JSON reader refuses before it builds anything: nesting beyond MaxJsonDepth (building
// and copying such a value recurses once per level, and a file of a few hundred kilobytes
// used to exhaust the stack), objects of more than MaxJsonObjectMembers members, and NUL
// bytes (nlohmann's lexer takes one for the end of input, so a valid head with a damaged
// tail passed as valid).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/storage/Json.h"

namespace {

using namespace std::string_literals;

std::string Nested(std::size_t depth, const std::string& inner = "0") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string ParseError(const std::string& text) {
    try {
        (void)engine::ParseJson(text);
    } catch (const engine::FormatException& error) {
        return error.what();
    }
    return "parsed";
}

struct Steps {
    std::vector<int> Ids;
    static constexpr auto Fields() { return std::make_tuple(engine::Field("Ids", &Steps::Ids)); }
};

TEST(JsonLimits, NestingUpToTheLimitIsReadAndDeeperIsRefusedWhereItBegins) {
    static_assert(engine::MaxJsonDepth == 64);
    EXPECT_EQ(engine::ParseJson(Nested(64)).dump(), Nested(64));
    EXPECT_EQ(engine::ParseJson(R"({"a":)" + Nested(63) + "}").dump(), R"({"a":)" + Nested(63) + "}");

    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {Nested(65), "Invalid JSON text at byte 65, line 1, column 65: arrays and objects are nested too deeply"},
        {R"({"a":)" + Nested(64) + "}",
         "Invalid JSON text at byte 69, line 1, column 69: arrays and objects are nested too deeply"},
        {std::string(64, '[') + "\n{",
         "Invalid JSON text at byte 66, line 2, column 1: arrays and objects are nested too deeply"},
        // The shape that overflowed the stack: a deep value followed by another key, in a
        // file as large as the release build needed to crash.
        {R"({"x":)" + Nested(150000) + R"(,"savesVersion":2})",
         "Invalid JSON text at byte 69, line 1, column 69: arrays and objects are nested too deeply"},
        {std::string(1 << 20, '['),
         "Invalid JSON text at byte 65, line 1, column 65: arrays and objects are nested too deeply"},
        // An error before the deep part is reported as it stands.
        {"[1 2" + Nested(100),
         "Invalid JSON text at byte 4, line 1, column 4: syntax error while parsing array - unexpected number literal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_THAT(ParseError(c.text), ::testing::StartsWith(c.error));
    }
}

TEST(JsonLimits, BracketsInsideStringsDoNotCount) {
    const std::string deepText = R"(["\"\\)" + std::string(200, '[') + std::string(200, '{') + R"("])";
    EXPECT_EQ(engine::ParseJson(deepText)[0].get<std::string>(),
              "\"\\" + std::string(200, '[') + std::string(200, '{'));
    const std::string escapedQuote = R"(["\"[[[[" ,)" + Nested(62) + "]";
    EXPECT_NO_THROW((void)engine::ParseJson(escapedQuote));
}

TEST(JsonLimits, ClosedContainersGiveTheirLevelsBack) {
    std::string many = "[";
    for (int i = 0; i < 1000; ++i) many += (i ? "," : "") + Nested(60);
    many += "]";
    EXPECT_EQ(engine::ParseJson(many).size(), 1000u);
}

std::string ObjectOf(std::size_t members) {
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

TEST(JsonLimits, ObjectsOfMoreMembersThanTheLimitAreRefused) {
    // Each member is looked up among those before it: a 1 MB file of members took
    // twenty seconds to read.
    static_assert(engine::MaxJsonObjectMembers == 1024);
    EXPECT_EQ(engine::ParseJson(ObjectOf(1024)).size(), 1024u);
    const std::string tooMany = ObjectOf(1025);
    const std::size_t lastColon = tooMany.rfind(':');
    EXPECT_EQ(ParseError(tooMany), "Invalid JSON text at byte " + std::to_string(lastColon + 1) + ", line 1, column " +
                                       std::to_string(lastColon + 1) + ": an object has too many members");
    // Members are counted per object: nested objects, arrays and colons inside strings
    // count apart.
    std::string nested = "{\"a\":" + ObjectOf(1000) + ",\"b\":[" + ObjectOf(1000) + "," + ObjectOf(1000) + "]";
    for (int i = 0; i < 1000; ++i) nested += ",\"s" + std::to_string(i) + "\":\"::::\"";
    nested += "}";
    EXPECT_EQ(engine::ParseJson(nested).size(), 1002u);
}

TEST(JsonLimits, ANulByteAnywhereIsASyntaxError) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"123\0more"s, "Invalid JSON text at byte 4, line 1, column 4: a NUL character is not allowed in JSON text"},
        {"123\0"s, "Invalid JSON text at byte 4, line 1, column 4: a NUL character is not allowed in JSON text"},
        {"{\"Ids\":[1,2]}\0{\"Ids\":[]}"s,
         "Invalid JSON text at byte 14, line 1, column 14: a NUL character is not allowed"},
        {"{\"Ids\":[1,\0"s, "Invalid JSON text at byte 11, line 1, column 11: a NUL character is not allowed"},
        {"\0"s, "Invalid JSON text at byte 1, line 1, column 1: a NUL character is not allowed"},
        {"[\"a\0b\"]"s, "Invalid JSON text at byte 4, line 1, column 4: a NUL character is not allowed"},
        {"{\n\"Ids\":[]}\n\0"s, "Invalid JSON text at byte 13, line 3, column 1: a NUL character is not allowed"},
        // An error before the NUL is the one reported.
        {"[1 2]\0"s, "Invalid JSON text at byte 4, line 1, column 4: syntax error while parsing array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_THAT(ParseError(c.text), ::testing::StartsWith(c.error));
    }
    // The same through a record reader.
    EXPECT_THROW((void)engine::Deserialize<Steps>("{\"Ids\":[1]}\0garbage"s), engine::FormatException);
    EXPECT_EQ(engine::Deserialize<Steps>("{\"Ids\":[1]}").Ids, std::vector<int>{1});
    // An escaped NUL inside a string is a character like any other.
    EXPECT_EQ(engine::ParseJson(R"(["a\u0000b"])")[0].get<std::string>(), "a\0b"s);
}

} // namespace
