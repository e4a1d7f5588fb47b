/*
 * Runs whole games for the end-to-end tests, frame by frame, and keeps account of what happens in
 * them. StartGame and StartReplay choose where the input comes from and hand it to Start, which
 * builds the session on the fixture's data folder. From then on Step advances the session first
 * and lets the coin ledger and the milestones look at the result afterwards. The two Play methods
 * drive the script through long stretches of the game with fatal assertions, and the save readers
 * work on the files in the data folder, so they belong after QuitGame.
 */
#include "e2e/FirstGameFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/square/SquareLevel.h"
#include "e2e/GameView.h"
#include "square/storage/ReceptacleObject.h"

namespace e2e {

namespace {

// The products on the racks, with their prices.
std::vector<std::pair<const void*, int>> ProductsOnRacks() {
    // The address serves as the product's identity from one frame to the next, and the price is
    // stored beside it because the object may be gone by the time the price is needed.
    std::vector<std::pair<const void*, int>> products;
    for (std::string_view id : {Content::SquareStorageIds::SwordRack, Content::SquareStorageIds::ShieldRack}) {
        const General::StorekeeperView* rack = view::Storage(id);
        if (rack == nullptr) continue;
        for (const auto& object : rack->GetReceptacle().StorageObjects()) {
            // An object on the rack that is not a ProductReceptacleObject is still listed, at
            // price 0, so its leaving adds nothing to the coins paid.
            const auto* product = dynamic_cast<const General::ProductReceptacleObject*>(object.get());
            products.emplace_back(object.get(), product == nullptr ? 0 : product->Cost());
        }
    }
    return products;
}

} // namespace

// Each name in SaveFiles gets an entry, so callers may use at() without checking. A file that
// cannot be opened yields no characters and ends up as empty text. Binary mode keeps the bytes as
// they are on disk, which an exact comparison of two folders needs.
std::map<std::string, std::string> SavesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> saves;
    for (const char* name : SaveFiles) {
        std::ifstream file(folder / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        saves[name] = text.str();
    }
    return saves;
}

// The order counts as much as the wording, since the demo test compares the whole vector for
// equality. The list is built on the first call and shared by later ones.
const std::vector<std::string>& FirstGameStory() {
    static const std::vector<std::string> story = {
        "application state InGameSquare",
        "bought WorkbenchSword, 10 coins left",
        "tutorial step PurchaseOfAnAnvil completed",
        "tutorial step ShowStock completed",
        "tutorial step DropMaterial completed",
        "new sword: model 2",
        "tutorial step MachineWork completed",
        "tutorial step TakeSwords completed",
        "tutorial step ShowRack completed",
        "tutorial step TakeMoney completed",
        "application state InGameArena",
        "duel won against Varro the Veteran (opponent 0)",
        "application state InGameSquare",
        "tutorial step ShowColosseum completed",
        "gym upgrade: health 10 (+10)",
        "tutorial step GreatLoss completed",
        "tutorial finished",
        "bought WorkbenchShield, 16 coins left",
        "new shield: model 2",
        "application state InGameArena",
        "duel won against Cassius (opponent 1)",
        "level up: level 2",
        "application state InGameSquare",
    };
    return story;
}

void CoinLedger::Observe() {
    if (!view::Ready()) return;
    const int coins = view::Player()->CurrentCoin();
    // The first look only sets the baseline, so coins the player already has, from a loaded save
    // for instance, count neither as won nor as spent.
    if (!_started) {
        _started = true;
        _coins = coins;
    }
    // Works on the difference since the previous look: 70 coins followed by 10 adds 60 to the
    // spent total. A rise counts as won only in the arena, because on the square it comes from
    // picking up coins that customers paid, which the racks account for below.
    if (coins < _coins) _coinsSpent += _coins - coins;
    if (coins > _coins && view::State() == Enumerators::AppState::InGameArena) _coinsWon += coins - _coins;
    _coins = coins;

    // Only a customer takes a product off a rack: each one that has gone was paid for.
    std::vector<std::pair<const void*, int>> onRacks = ProductsOnRacks();
    // Compares addresses only and does not dereference the old ones, as those products may no
    // longer exist. The init capture is there because C++17 lambdas cannot capture a structured
    // binding directly.
    for (const auto& [product, price] : _onRacks) {
        const bool stays = std::any_of(onRacks.begin(), onRacks.end(),
                                       [product = product](const auto& now) { return now.first == product; });
        if (!stays) _coinsPaid += price;
    }
    _onRacks = std::move(onRacks);
}

void FirstGameTest::Start(std::shared_ptr<engine::InputSource> input) {
    // Ends the old session before the new one is built. Assigning over it would construct the new
    // session first, and two would be alive on the same data folder.
    _session.reset();
    _ledger = CoinLedger{};
    Game::SessionOptions options;
    options.dataDir = _dataDir.path();
    options.contentDir = ContentDir();
    _session = std::make_unique<Game::Session>(options, std::move(input));
    // Milestones is bound to this session, so it has to be made anew after each new session.
    _reported = std::make_unique<Game::Milestones>(*_session);
}

void FirstGameTest::Step() {
    _session->Step();
    _ledger.Observe();
    _reported->Observe();
}

std::vector<std::string> FirstGameTest::ReportedMilestones() const {
    std::vector<std::string> lines;
    for (const std::string& line : _reported->lines()) {
        // Cuts off everything up to the first "): ", so "a (b): tutorial finished" becomes
        // "tutorial finished". A line without that mark is kept whole.
        const std::size_t text = line.find("): ");
        std::string what = text == std::string::npos ? line : line.substr(text + 3);
        // rfind with position 0 tests the start of the text only, so a line that has "progress:"
        // further on stays in.
        if (what.rfind("progress:", 0) != 0) lines.push_back(std::move(what));
    }
    return lines;
}

void FirstGameTest::StartGame(bool record) {
    // The player gets Step as its way to advance the game, so frames that pass while it walks or
    // waits are seen by the ledger and the milestones too.
    _player = std::make_shared<ScriptedPlayer>([this] { Step(); });
    std::shared_ptr<engine::InputSource> input = _player;
    _recorder.reset();
    if (record) {
        // The recorder wraps the player and takes its place as the session's input. Without
        // `record` it stays null, and so does recorder().
        _recorder = std::make_shared<engine::InputRecorder>(_player);
        input = _recorder;
    }
    Start(input);
    _script = std::make_unique<FirstGameScript>(*_player);
}

void FirstGameTest::StartReplay(std::shared_ptr<engine::InputSource> recording) {
    // No player or script exists during a replay, so player() and script() must not be used; the
    // test calls Step itself.
    _player.reset();
    _script.reset();
    _recorder.reset();
    Start(std::move(recording));
}

// Leaves _session null, so neither Step nor session() may be used until another start.
void FirstGameTest::QuitGame() {
    _session->Quit();
    _session.reset();
}

nlohmann::json FirstGameTest::ReadSave(const std::string& name) const {
    std::ifstream file(dataDir() / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns parse exceptions off: a missing, empty or malformed file gives a
    // discarded value, which the caller can test with is_discarded().
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Plays rows from the first uncompleted one up to, but not including, completedRows: with 3 rows
// done and completedRows 6 it plays rows 3, 4 and 5. The tables below have nine entries, so 9 is
// the largest valid argument. A failed ASSERT returns from this method only, so the calling test
// goes on unless it checks for a fatal failure.
void FirstGameTest::PlayTutorialUpTo(int completedRows) {
    using Enumerators::InteractiveObjectName;
    const InteractiveObjectName sword = InteractiveObjectName::WorkbenchSword;
    FirstGameScript& play = script();
    // Indexed by tutorial row, in step with `goals` below; a new step needs an entry at the same
    // position in both. In the arena row a lost duel counts as done, too.
    const std::function<bool()> steps[] = {
        [&] { return play.BuyWorkbench(sword); },
        [&] { return play.FetchMaterial(); },
        [&] { return play.DropMaterial(sword); },
        [&] { return play.Forge(sword); },
        [&] { return play.TakeProducts(sword); },
        [&] { return play.StockRack(sword); },
        [&] { return play.CollectCoins(); },
        [&] { return play.VisitArena(FightStyle::Newcomer) != DuelEnd::None; },
        [&] { return play.TrainHealth(); },
    };
    // Where each step's goal is: the arrow must point there.
    namespace ids = Content::SquareStorageIds;
    const auto at = [](std::string_view id) -> std::optional<glm::vec3> {
        const General::StorekeeperView* storage = view::Storage(id);
        if (storage == nullptr) return std::nullopt;
        return view::Ground(storage->transform().position());
    };
    // Functions rather than positions, so that each goal is looked up when its row is reached and
    // not before the first step.
    const std::function<std::optional<glm::vec3>()> goals[] = {
        [&]() -> std::optional<glm::vec3> { return view::Ground(view::Purchase(sword)->transform().position()); },
        [&] { return at(ids::Supply); },
        [&] { return at(ids::SwordMaterial); },
        [&] { return view::Workplace(sword); },
        [&] { return at(ids::SwordProduct); },
        [&] { return at(ids::SwordRack); },
        [&] { return at(ids::SwordTable); },
        [&] { return view::FighterZone(); },
        [&] { return view::Workplace(InteractiveObjectName::TrainingApparatusBarbell); },
    };
    for (int row = view::TutorialRowsCompleted(); row < completedRows; ++row) {
        const auto step = static_cast<Enumerators::TutorialStep>(row);
        ASSERT_TRUE(view::Tutorial()->IsStepInProgress());
        ASSERT_EQ(view::Tutorial()->CurrentStep(), step);
        const std::optional<glm::vec3> goal = goals[row]();
        ASSERT_TRUE(goal.has_value()) << Enumerators::NameOf(step);
        // A wrong arrow is reported, but the step is still played. The arrow has 3600 frames to
        // come within 1 unit of the goal on the ground.
        EXPECT_TRUE(player().WaitUntil(
            [&] {
                const std::optional<glm::vec3> arrow = view::ArrowGround();
                return arrow && glm::length(*arrow - *goal) < 1.0f;
            },
            3600))
            << "the arrow points at the goal of " << Enumerators::NameOf(step);
        ASSERT_TRUE(steps[row]()) << Enumerators::NameOf(step) << ": " << play.failure();
        // Reaching the goal must complete the row by itself, within 120 frames.
        ASSERT_TRUE(player().WaitUntil([row] { return view::TutorialRowsCompleted() > row; }, 120))
            << Enumerators::NameOf(step) << " was not completed by reaching its goal";
    }
}

void FirstGameTest::PlayOnAfterTheTutorial() {
    using Enumerators::InteractiveObjectName;
    FirstGameScript& play = script();
    // Sells swords until the shield workbench can be bought.
    const InteractiveObjectName sword = InteractiveObjectName::WorkbenchSword;
    const InteractiveObjectName shield = InteractiveObjectName::WorkbenchShield;
    // The round limit keeps a game in which nothing sells from looping for ever; the assertion
    // after the loop then reports the shortage.
    for (int round = 0; round < 8 && view::Player()->CurrentCoin() < 60; ++round) {
        ASSERT_TRUE(play.TradeRound(sword)) << play.failure();
        ASSERT_TRUE(play.CollectCoins()) << play.failure();
    }
    ASSERT_GE(view::Player()->CurrentCoin(), 60) << "the swords sold pay for the shield workbench";
    ASSERT_TRUE(play.BuyWorkbench(shield)) << play.failure();

    // A few game minutes of trade at both workbenches.
    const long tradeStart = player().frames();
    // 3 * 60 * 60 is 10800 frames, three minutes at 60 frames a second. The time is checked
    // between full rounds, so the trade runs on until the round in progress is over.
    while (player().frames() - tradeStart < 3 * 60 * 60) {
        ASSERT_TRUE(play.TradeRound(shield)) << play.failure();
        ASSERT_TRUE(play.TradeRound(sword)) << play.failure();
        ASSERT_TRUE(play.CollectCoins()) << play.failure();
    }

    ASSERT_EQ(play.VisitArena(FightStyle::Practised), DuelEnd::Won) << play.failure();
    ASSERT_TRUE(play.CollectCoins(60)) << play.failure(); // what customers paid meanwhile
}

} // namespace e2e
