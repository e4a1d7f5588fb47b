#pragma once
// Every JSON reader that takes text from outside the program, run on one input: the
// preferences file, the four save files (and the records the data manager builds from
// them), the designers' two import tables and the ten configuration assets.
//
// A reader may refuse an input only with engine::FormatException. Whatever it accepts must
// also survive its way back: a record's save text reads back into a record that writes the
// same text, and a parsed value writes text that parses to the same value. A reader that
// breaks these rules throws ContractBroken (any other exception, and any crash or sanitizer
// report, is a fault as well).
//
// The fuzzer (json_readers_fuzzer) feeds this generated inputs; the test suite replays the
// checked-in corpus (fuzz/corpus/) through it.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Data {
class CharacteristicDataStanding;
}

namespace fuzzing {

struct ContractBroken : std::logic_error {
    using std::logic_error::logic_error;
};

class JsonReaders {
public:
    // The records are built with the constant halves of the standing holder read from
    // `standingAssetFile` (the game's content/assets/CharacteristicDataStanding.json).
    explicit JsonReaders(const std::string& standingAssetFile);
    ~JsonReaders();
    JsonReaders(const JsonReaders&) = delete;
    JsonReaders& operator=(const JsonReaders&) = delete;

    void ReadAll(std::string_view text) const;

private:
    std::unique_ptr<Data::CharacteristicDataStanding> _standing;
};

} // namespace fuzzing
