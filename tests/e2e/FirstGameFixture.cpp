#include "e2e/FirstGameFixture.h"

#include <fstream>
#include <sstream>

#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "content/Content.h"
#include "content/square/SquareLevel.h"
#include "content/startup/BootScene.h"
#include "e2e/GameView.h"
#include "engine/input/Input.h"
#include "engine/resources/ContentFolder.h"
#include "engine/resources/ResourceCatalogue.h"
#include "square/storage/ReceptacleObject.h"

namespace e2e {

namespace {

// What the products on a storage point are worth.
struct Goods {
    int count = 0;
    int value = 0;
};
Goods GoodsOn(std::string_view id) {
    Goods goods;
    const General::StorekeeperView* storage = view::Storage(id);
    if (storage == nullptr) return goods;
    for (const auto& object : storage->GetReceptacle().StorageObjects()) {
        ++goods.count;
        if (const auto* product = dynamic_cast<const General::ProductReceptacleObject*>(object.get()))
            goods.value += product->Cost();
    }
    return goods;
}

} // namespace

std::vector<std::string> MilestoneLog::Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : _lines)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

void MilestoneLog::Observe() {
    if (!view::Ready()) return;
    auto& player = *view::Player();
    auto& tutorial = *view::Tutorial();
    const auto& level = *view::Level()->LevelRecord();
    if (!_started) {
        _started = true;
        _state = static_cast<int>(view::State());
        _tutorialRows = view::TutorialRowsCompleted();
        _tutorialFinished = tutorial.IsFinished();
        for (const auto& bench : level.Benches) _benches.push_back(bench.isActivation);
        _coins = player.CurrentCoin();
        _health = player.PlayerAddedHealth();
        _attack = player.PlayerAttack();
        _defense = player.PlayerDefense();
        _fame = player.FameLevel();
        _sword = player.IdModelSword();
        _shield = player.IdModelShield();
        Note("started at tutorial row " + std::to_string(_tutorialRows));
    }

    const int state = static_cast<int>(view::State());
    if (state != _state) {
        _state = state;
        Note("state " + std::string(Enumerators::NameOf(view::State())));
    }
    const int rows = view::TutorialRowsCompleted();
    if (rows != _tutorialRows && tutorial.Record()) {
        for (const auto& row : tutorial.Record()->Steps)
            if (row.completed && static_cast<int>(row.name) >= _tutorialRows && static_cast<int>(row.name) < rows)
                Note("tutorial " + std::string(Enumerators::NameOf(row.name)) + " completed");
        _tutorialRows = rows;
    }
    if (tutorial.IsFinished() && !_tutorialFinished) {
        _tutorialFinished = true;
        Note("tutorial finished");
    }
    for (std::size_t i = 0; i < level.Benches.size() && i < _benches.size(); ++i) {
        if (level.Benches[i].isActivation && !_benches[i]) {
            _benches[i] = true;
            Note("bought " + std::string(Enumerators::NameOf(level.Benches[i].name)));
        }
    }
    const auto raised = [this](int& seen, int now, const char* what) {
        if (now > seen) Note(std::string("trained ") + what + " " + std::to_string(now));
        seen = now;
    };
    raised(_health, player.PlayerAddedHealth(), "health");
    raised(_attack, player.PlayerAttack(), "attack");
    raised(_defense, player.PlayerDefense(), "defense");
    if (player.FameLevel() != _fame) {
        _fame = player.FameLevel();
        Note("fame level " + std::to_string(_fame));
    }
    if (player.IdModelSword() != _sword) {
        _sword = player.IdModelSword();
        Note("equipped sword " + std::to_string(_sword));
    }
    if (player.IdModelShield() != _shield) {
        _shield = player.IdModelShield();
        Note("equipped shield " + std::to_string(_shield));
    }
    const bool win = view::Shown<UIElements::Popup::ArenaPopupWinView>() != nullptr;
    const bool lose = view::Shown<UIElements::Popup::ArenaPopupLoseView>() != nullptr;
    if (win && !_winShown) Note("duel won");
    if (lose && !_loseShown) Note("duel lost");
    _winShown = win;
    _loseShown = lose;

    const int coins = player.CurrentCoin();
    if (coins < _coins) _coinsSpent += _coins - coins;
    if (coins > _coins && view::State() == Enumerators::AppState::InGameArena) _coinsWon += coins - _coins;
    _coins = coins;

    // A rack only loses goods to a customer's purchase: what left it was paid for.
    int racks = 0;
    int rackValue = 0;
    for (std::string_view id : {Content::SquareStorageIds::SwordRack, Content::SquareStorageIds::ShieldRack}) {
        const Goods goods = GoodsOn(id);
        racks += goods.count;
        rackValue += goods.value;
    }
    if (racks < _rackGoods) _coinsPaid += _rackValue - rackValue;
    _rackGoods = racks;
    _rackValue = rackValue;
}

void FirstGameTest::StartGame(bool record) {
    engine::EngineOptions options;
    options.seed = 0; // the executable's default
    ResetEngine(options);
    _milestones = MilestoneLog{};
    _player = std::make_shared<ScriptedPlayer>([this] {
        engine().Step();
        _milestones.Observe();
    });
    std::shared_ptr<engine::InputSource> input = _player;
    _recorder.reset();
    if (record) {
        _recorder = std::make_shared<engine::InputRecorder>(_player);
        input = _recorder;
    }
    engine::Input::SetSource(input);
    Content::RegisterAll(engine());
    engine().GetModule<engine::ResourceCatalogue>().SetAssetRoot(ContentDir() / engine::kAssetsFolderName);
    engine().scenes().ActivateNow(Content::BootSceneIndex);
    _script = std::make_unique<FirstGameScript>(*_player);
}

void FirstGameTest::QuitGame() {
    engine().RequestQuit();
    engine().Step();
    ResetEngine();
}

nlohmann::json FirstGameTest::ReadSave(const std::string& name) const {
    std::ifstream file(dataDir() / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

void FirstGameTest::PlayTutorialUpTo(int completedRows) {
    using Enumerators::InteractiveObjectName;
    const InteractiveObjectName sword = InteractiveObjectName::WorkbenchSword;
    FirstGameScript& play = script();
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
    for (int row = view::TutorialRowsCompleted(); row < completedRows; ++row) {
        const auto step = static_cast<Enumerators::TutorialStep>(row);
        ASSERT_TRUE(view::Tutorial()->IsStepInProgress());
        ASSERT_EQ(view::Tutorial()->CurrentStep(), step);
        ASSERT_TRUE(steps[row]()) << Enumerators::NameOf(step) << ": " << play.failure();
        ASSERT_TRUE(player().WaitUntil([row] { return view::TutorialRowsCompleted() > row; }, 120))
            << Enumerators::NameOf(step) << " was not completed by reaching its goal";
    }
}

} // namespace e2e
