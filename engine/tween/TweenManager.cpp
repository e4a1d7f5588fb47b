/*
 * Keeps tweens and sequences as nodes in a chunked pool and steps them once per tween stage.
 * OnTweens walks the list of active entries and gives each root to StepRoot, which starts it,
 * advances its time and lets Settle play its loops; Render then writes a tween's value or walks a
 * sequence's entries, recursing through GotoNested. User code can kill a tween at almost any
 * point, so killing only marks nodes and queues them, and Reap frees them before and after the
 * walk. Handles hold a manager serial, an index and a generation, and resolve to null once one of
 * these no longer matches.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

namespace {

// Incremented before use, so the first manager gets 1 and 0 stays the mark of a
// default-constructed handle.
std::uint64_t g_nextSerial = 0;

void CheckTime(float seconds, const char* name) {
    // Written as a negated >= so that NaN, which fails every comparison, is rejected too; infinity
    // passes that test and needs its own.
    if (!(seconds >= 0.0f) || std::isinf(seconds))
        throw ArgumentOutOfRangeException(name, "A time must be zero or positive.");
}

} // namespace

TweenManager::TweenManager(Engine& engine) : EngineModule(engine), _serial(++g_nextSerial) {}

// After an engine shutdown this second run finds the earlier entries already gone.
TweenManager::~TweenManager() { OnShutdown(); }

TweenManager& TweenManager::Current() { return Engine::CurrentModule<TweenManager>(); }

TweenManager* TweenManager::TryCurrent() noexcept { return Engine::FindCurrentModule<TweenManager>(); }

void TweenManager::OnShutdown() {
    // Kill only marks nodes and queues them, so _active does not change under this loop. Nested
    // nodes are skipped because they go with their root.
    for (const Active& entry : _active)
        if (detail::Node* node = Find(entry.index, entry.generation); node && node->parent == nullptr) Kill(*node);
    _active.clear();
    Reap();
}

// ---- pool ---------------------------------------------------------------------------------

detail::Node& TweenManager::Allocate(detail::NodeKind kind) {
    // A node can serve either kind, so the pool grows only when both lists are empty. Chunks are
    // separate arrays: growing moves the pointers to them but no node, and node references stay
    // valid.
    if (_free.empty() && _freeSequences.empty()) {
        const auto base = static_cast<std::uint32_t>(_chunks.size() * kChunkSize);
        _chunks.push_back(std::make_unique<detail::Node[]>(kChunkSize));
        // The lists of node indices get room for every node there is, so none grows later:
        // the nodes to reap never outnumber them, and the active entries at most double them
        // (within a stage, entries of nodes reaped at its start stand until the stage has
        // passed them, while callbacks add entries for the nodes they reuse).
        const std::size_t nodes = _chunks.size() * kChunkSize;
        _free.reserve(nodes);
        _freeSequences.reserve(nodes);
        _active.reserve(2 * nodes);
        _reap.reserve(nodes);
        // The first nodes of a chunk get room for a sequence's entries up front, so a game
        // whose sequences first peak late makes no list then.
        for (std::uint32_t i = kChunkSize; i-- > 0;) {
            // Indices are pushed from high to low, so taking from the back hands out the lowest
            // first.
            detail::Node& node = At(base + i);
            node.index = base + i;
            if (i < kSequenceNodes) {
                node.elements.reserve(kInitialElements);
                _freeSequences.push_back(base + i);
            } else {
                _free.push_back(base + i);
            }
        }
    }
    // A sequence takes a node that held entries before, so its list of entries is reused; a
    // tween takes one that did not, keeping those for sequences.
    const bool sequence = kind == detail::NodeKind::Sequence;
    // Each kind falls back to the other list when its own is empty; the growth above ensures that
    // one of them has a node.
    std::vector<std::uint32_t>& from = (sequence ? !_freeSequences.empty() : _free.empty()) ? _freeSequences : _free;
    detail::Node& node = At(from.back());
    // Recorded before the index is popped: if push_back throws, the node is still on its free
    // list.
    _active.push_back({node.index, node.generation});
    from.pop_back();
    if (sequence && node.elements.capacity() < kInitialElements) node.elements.reserve(kInitialElements);
    // The generation is not reset with the other fields. It carries over from the node's last use,
    // so handles from that use still fail to match.
    node.inUse = true;
    node.killed = false;
    node.started = false;
    node.finished = false;
    node.kind = kind;
    node.ease = Ease::OutQuad;
    node.loops = 1;
    node.loop = 0;
    node.duration = 0.0f;
    node.position = 0.0f;
    // OnTweens raises _passes before stepping. A tween made while it is 7 has its first pass in
    // stage 8; one made by a callback during stage 8 records 8 and waits for stage 9.
    node.createdPass = _passes;
    node.parent = nullptr;
    node.target = nullptr;
    return node;
}

detail::Node& TweenManager::CreateTween(const Object* target, float duration) {
    // Checked before a node is taken, so a rejected duration leaves the pool unchanged.
    CheckTime(duration, "duration");
    detail::Node& node = Allocate(detail::NodeKind::Tween);
    node.duration = duration;
    if (target != nullptr) {
        node.target = target;
        node.targetLife = target->LifeToken();
    }
    return node;
}

detail::Node& TweenManager::CreateSequence() { return Allocate(detail::NodeKind::Sequence); }

// Finds nested nodes as well as roots; callers that want only roots test `parent` themselves.
detail::Node* TweenManager::Find(std::uint32_t index, std::uint32_t generation) noexcept {
    if (index >= _chunks.size() * kChunkSize) return nullptr;
    detail::Node& node = At(index);
    if (!node.inUse || node.killed || node.generation != generation) return nullptr;
    return &node;
}

// Raising the generation throughout the tree makes the handles to the root and to everything
// nested in it stale at once. Drivers, callbacks and entries stay in place, since one of them may
// be running right now.
void TweenManager::MarkKilled(detail::Node& node) noexcept {
    node.killed = true;
    ++node.generation;
    for (detail::Element& element : node.elements)
        if (element.child != nullptr) MarkKilled(*element.child);
}

void TweenManager::Kill(detail::Node& node) noexcept {
    // The `killed` test also keeps a node from being queued twice.
    if (!node.inUse || node.killed || node.parent != nullptr) return;
    MarkKilled(node);
    try {
        _reap.push_back(node.index);
    } catch (...) {
        // Left for shutdown: the node stays marked and is never stepped again.
    }
}

void TweenManager::Reap() noexcept {
    // Freeing runs the destructors of captured callbacks, which may kill more tweens.
    for (std::size_t i = 0; i < _reap.size(); ++i) FreeTree(At(_reap[i]));
    _reap.clear();
}

void TweenManager::FreeTree(detail::Node& node) noexcept {
    if (!node.inUse) return;
    // Cleared first, so a destructor below that reaches back to this node finds it inactive. The
    // index returns to a free list only at the end, so a tween created by such a destructor cannot
    // be given this half-emptied node.
    node.inUse = false;
    for (detail::Element& element : node.elements)
        if (element.child != nullptr) FreeTree(*element.child);
    // clear() keeps the capacity, which is what sends the node to _freeSequences below.
    node.elements.clear();
    node.onComplete = nullptr;
    node.DestroyDriver();
    node.target = nullptr;
    node.targetLife.reset();
    node.parent = nullptr;
    ++node.generation;
    try {
        (node.elements.capacity() > 0 ? _freeSequences : _free).push_back(node.index);
    } catch (...) {}
}

std::size_t TweenManager::ActiveCount() const noexcept {
    std::size_t count = 0;
    for (const Active& entry : _active) {
        // The generation test keeps a stale entry from counting a reused node twice. Only roots
        // count: a sequence of three tweens adds 1.
        const detail::Node& node = _chunks[entry.index / kChunkSize][entry.index % kChunkSize];
        if (node.inUse && !node.killed && node.generation == entry.generation && node.parent == nullptr) ++count;
    }
    return count;
}

int TweenManager::KillTweensOf(const Object& target) noexcept {
    int killed = 0;
    // No destructor runs before Reap, so nothing can append to _active during this loop.
    for (const Active& entry : _active) {
        detail::Node* node = Find(entry.index, entry.generation);
        if (node == nullptr || node->parent != nullptr || node->target != &target) continue;
        Kill(*node);
        ++killed;
    }
    return killed;
}

// ---- building sequences -------------------------------------------------------------------

void TweenManager::Nest(detail::Node& sequence, detail::Node& child, float start) {
    // Every check comes before the first change, so a refused child leaves both nodes as they
    // were.
    CheckTime(start, "atPosition");
    if (sequence.kind != detail::NodeKind::Sequence)
        throw InvalidOperationException("Only a sequence can hold tweens.");
    if (sequence.started || sequence.parent != nullptr)
        throw InvalidOperationException(
            "A sequence cannot change once it has started or sits inside another sequence.");
    if (child.started || child.parent != nullptr)
        throw InvalidOperationException("A tween that has started or sits in a sequence cannot be added to one.");
    if (child.loops < 0) throw InvalidOperationException("An endless tween cannot be added to a sequence.");
    if (&child == &sequence) throw InvalidOperationException("A sequence cannot hold itself.");
    // A child of 0.5 s with 3 loops placed at 2 s has a span of 1.5 and ends at 3.5. A sequence of
    // 3 s grows to 3.5 s; one of 4 s keeps its length.
    const float span = child.duration * static_cast<float>(child.loops);
    sequence.elements.push_back({start, span, start + span, &child, {}, false});
    // From here the child runs only through its sequence: OnTweens drops its active entry and Kill
    // ignores it. Its loops and length are frozen as well, which keeps the stored span correct.
    child.parent = &sequence;
    sequence.duration = std::max(sequence.duration, start + span);
}

void TweenManager::AddCallback(detail::Node& sequence, float at, Callback callback) {
    CheckTime(at, "atPosition");
    if (sequence.kind != detail::NodeKind::Sequence)
        throw InvalidOperationException("Only a sequence can hold callbacks.");
    if (sequence.started || sequence.parent != nullptr)
        throw InvalidOperationException(
            "A sequence cannot change once it has started or sits inside another sequence.");
    // The null child is how Render tells a callback entry from a tween.
    sequence.elements.push_back({at, 0.0f, at, nullptr, std::move(callback), false});
    sequence.duration = std::max(sequence.duration, at);
}

// ---- the tween stage ----------------------------------------------------------------------

void TweenManager::OnTweens() {
    Reap();
    ++_passes;
    const float delta = engine().timeState().deltaTime;
    const std::size_t count = _active.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a callback may append to _active and move its storage.
        const Active entry = _active[i];
        detail::Node* node = Find(entry.index, entry.generation);
        if (node == nullptr || node->parent != nullptr) continue;
        if (node->createdPass < _passes) StepRoot(*node, delta);
        // Looked up again because the step may have completed or killed the node. `kept` never
        // passes `i`, so no unread entry is overwritten.
        if (Find(entry.index, entry.generation) != nullptr) _active[kept++] = entry;
    }
    // Tweens created by callbacks during this stage start at the next one.
    for (std::size_t i = count; i < _active.size(); ++i) _active[kept++] = _active[i];
    // With five entries, one completing and one created by its callback, four are kept, the new
    // one moves from index 5 to 4, and the size is 5 again.
    _active.resize(kept);
    Reap();
}

void TweenManager::StepRoot(detail::Node& root, float delta) {
    // Remembers the root's generation at the start of the step. It is passed down the whole
    // recursion, so that code at any depth can stop once user code has killed the root.
    const Scope scope{&root, root.generation};
    if (!root.TargetAlive()) {
        Kill(root);
        return;
    }
    // The first pass adds no time and renders position 0. With steps of 0.25 s, a tween of 1 s
    // therefore ends on its fifth pass.
    if (!root.started) {
        if (!Startup(root, scope)) return;
    } else {
        root.position += delta;
    }
    if (Settle(root, scope) != Progress::Finished) return;
    // Completed: the handle reads inactive before the callback runs, and the storage stays
    // until the end of the stage.
    MarkKilled(root);
    _reap.push_back(root.index);
    RunCompletion(root);
}

void TweenManager::RunCompletion(detail::Node& node) {
    if (!node.onComplete) return;
    // The callback may set a new completion on its own tween: it must not destroy the one
    // that is running.
    Callback callback = std::move(node.onComplete);
    // Emptied explicitly, so that the test after the call can tell a newly set callback from none.
    node.onComplete = nullptr;
    World::Guard(callback);
    // Put back because a child of a looping sequence completes once in each loop. A replacement
    // set during the call wins, and a node freed meanwhile is left alone.
    if (!node.onComplete && node.inUse) node.onComplete = std::move(callback);
}

TweenManager::Progress TweenManager::Settle(detail::Node& node, const Scope& scope) {
    for (;;) {
        // Time beyond a loop's end carries into the next. With a duration of 1 and 3 loops,
        // position 1.3 renders the end, then 0.3 of the second loop; position 3.2 renders three
        // ends and finishes, dropping the rest.
        if (node.duration > 0.0f && node.position < node.duration)
            return Render(node, node.position, false, scope) ? Progress::Running : Progress::Aborted;
        if (!Render(node, node.duration, true, scope)) return Progress::Aborted;
        ++node.loop;
        if (node.loops >= 0 && node.loop >= node.loops) return Progress::Finished;
        node.position = node.duration > 0.0f ? node.position - node.duration : 0.0f;
        ResetLoop(node);
        // An endless loop of length 0 plays once per stage.
        if (node.duration <= 0.0f) return Progress::Running;
    }
}

TweenManager::Progress TweenManager::GotoNested(detail::Node& node, float local, const Scope& scope) {
    if (!node.started && !Startup(node, scope)) return Progress::Aborted;
    // `local` counts from the child's start across all its loops. A child of length 0 has a span
    // of 0 and always takes the branch below, so the later division never has a zero divisor.
    const float span = node.duration * static_cast<float>(node.loops);
    if (local >= span) {
        for (;;) {
            if (!Render(node, node.duration, true, scope)) return Progress::Aborted;
            if (++node.loop >= node.loops) return Progress::Finished;
            ResetLoop(node);
        }
    }
    // With a duration of 0.5, 3 loops and `local` at 1.2, the target is loop 2: the ends of loops
    // 0 and 1 are played if still due, then loop 2 is rendered at about 0.2. The clamp covers a
    // quotient that rounds up to the loop count.
    const int target = std::min(static_cast<int>(local / node.duration), node.loops - 1);
    while (node.loop < target) {
        if (!Render(node, node.duration, true, scope)) return Progress::Aborted;
        ++node.loop;
        ResetLoop(node);
    }
    const float at = local - static_cast<float>(target) * node.duration;
    return Render(node, at, false, scope) ? Progress::Running : Progress::Aborted;
}

bool TweenManager::Startup(detail::Node& node, const Scope& scope) {
    // Set once and not cleared by ResetLoop, so every loop runs from the value read on the first
    // pass. It also closes a sequence to further entries.
    node.started = true;
    if (node.kind == detail::NodeKind::Sequence) {
        // Entries by start time, insertion order among equal times. A sequence holds few
        // entries, mostly in order already; an insertion sort needs no buffer, where
        // std::stable_sort would take one from the heap for every sequence that starts.
        std::vector<detail::Element>& elements = node.elements;
        // The strict comparison leaves equal times in place: starts 2a, 1, 2b become 1, 2a, 2b.
        // Render relies on this order to stop at the first entry not yet due.
        for (std::size_t i = 1; i < elements.size(); ++i)
            for (std::size_t j = i; j > 0 && elements[j].start < elements[j - 1].start; --j)
                std::swap(elements[j], elements[j - 1]);
        return true;
    }
    // Without a driver or a living target the node still takes up its time but writes nothing, so
    // one lost target does not stop a whole sequence.
    if (node.driver == nullptr || !node.TargetAlive()) return true;
    try {
        node.driver->Start();
    } catch (const std::exception& error) {
        ValueFailed(error, scope);
        return false;
    }
    return true;
}

bool TweenManager::Render(detail::Node& node, float at, bool atEnd, const Scope& scope) {
    if (node.kind == detail::NodeKind::Tween) {
        if (node.driver == nullptr || !node.TargetAlive()) return true;
        try {
            if (atEnd)
                node.driver->ApplyEnd();
            else
                node.driver->Apply(Evaluate(node.ease, at / node.duration));
        } catch (const std::exception& error) {
            ValueFailed(error, scope);
            return false;
        }
        // The setter is user code and may have killed the root; false unwinds the whole step.
        return scope.Alive();
    }
    // Callbacks cannot disturb this loop: a started sequence refuses new entries, and a killed one
    // keeps its list until Reap.
    for (detail::Element& element : node.elements) {
        if (element.start > at) break; // sorted by start time
        if (element.child == nullptr) {
            if (element.fired) continue;
            element.fired = true;
            if (element.callback) World::Guard(element.callback);
            if (!scope.Alive()) return false;
            continue;
        }
        detail::Node& child = *element.child;
        // Rendering a finished child again would overwrite, on every pass, what a later entry
        // writes to the same property.
        if (child.finished) continue;
        // `end` is computed the way the sequence's length is, so reaching the end of the
        // sequence (or the start of what was appended after the child) ends the child exactly.
        const float local = (atEnd || at >= element.end) ? element.span : at - element.start;
        const Progress progress = GotoNested(child, local, scope);
        if (progress == Progress::Aborted) return false;
        if (progress == Progress::Finished) {
            child.finished = true;
            RunCompletion(child);
            if (!scope.Alive()) return false;
        }
    }
    return true;
}

void TweenManager::ResetLoop(detail::Node& node) noexcept {
    // Rearms the entries at every depth for another loop. The node's own loop counter is left to
    // the caller, and for a plain tween, which has no entries, nothing happens.
    for (detail::Element& element : node.elements) {
        element.fired = false;
        if (element.child != nullptr) {
            element.child->finished = false;
            element.child->loop = 0;
            ResetLoop(*element.child);
        }
    }
}

void TweenManager::ValueFailed(const std::exception& error, const Scope& scope) noexcept {
    try {
        Debug::LogException(error);
    } catch (...) {}
    // The whole root goes, even when the failing getter or setter belongs to a tween nested deep
    // inside it.
    if (scope.Alive()) Kill(*scope.root);
}

// ---- handles ------------------------------------------------------------------------------

Tween MakeHandle(const detail::Node& node) {
    TweenManager& manager = TweenManager::Current();
    return Tween(manager.serial(), node.index, node.generation);
}

detail::Node* Tween::Resolve() const noexcept {
    // The lookup does not create a manager. The serial test stops a handle from an earlier manager
    // from matching a node that has the same index and generation in the current one.
    if (_manager == 0) return nullptr;
    TweenManager* manager = TweenManager::TryCurrent();
    if (manager == nullptr || manager->serial() != _manager) return nullptr;
    return manager->Find(_index, _generation);
}

detail::Node& Tween::RequireActive() const {
    detail::Node* node = Resolve();
    if (node == nullptr) throw InvalidOperationException("The tween is not active.");
    return *node;
}

float Tween::Duration() const noexcept {
    const detail::Node* node = Resolve();
    return node ? node->duration : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    detail::Node* node = Resolve();
    if (node == nullptr) return *this;
    if (node->kind == detail::NodeKind::Sequence) throw InvalidOperationException("A sequence has no ease.");
    // Relies on Linear being the first enumerator of Ease and InOutSine the last. An inactive
    // handle has already returned, so it ignores even an invalid ease.
    if (ease < Ease::Linear || ease > Ease::InOutSine) throw ArgumentOutOfRangeException("ease");
    node->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    // Checked before the handle is resolved, so a bad count throws even for an inactive tween.
    if (loops < -1 || loops == 0)
        throw ArgumentOutOfRangeException("loops", "Loops must be -1 (endless) or at least 1.");
    detail::Node* node = Resolve();
    if (node == nullptr) return *this;
    if (node->parent != nullptr) throw InvalidOperationException("A tween inside a sequence cannot change its loops.");
    // Lowering the count below the loops already played is fine: Settle compares with >=, so the
    // tween ends with its current loop.
    node->loops = loops;
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (detail::Node* node = Resolve()) node->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() noexcept {
    if (detail::Node* node = Resolve()) {
        if (TweenManager* manager = TweenManager::TryCurrent()) manager->Kill(*node);
    }
}

Sequence& Sequence::Append(const Tween& tween) {
    detail::Node& sequence = RequireActive();
    detail::Node* child = tween.Resolve();
    if (child == nullptr) throw InvalidOperationException("The tween to add is not active.");
    // Appending tweens of 1 s and 0.5 s to an empty sequence starts them at 0 and 1 and makes it
    // 1.5 s long.
    TweenManager::Current().Nest(sequence, *child, sequence.duration);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    detail::Node& sequence = RequireActive();
    detail::Node* child = tween.Resolve();
    if (child == nullptr) throw InvalidOperationException("The tween to add is not active.");
    TweenManager::Current().Nest(sequence, *child, atPosition);
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, Callback callback) {
    TweenManager::Current().AddCallback(RequireActive(), atPosition, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    CheckTime(interval, "interval");
    detail::Node& sequence = RequireActive();
    if (sequence.started || sequence.parent != nullptr)
        throw InvalidOperationException(
            "A sequence cannot change once it has started or sits inside another sequence.");
    // A gap has no entry of its own, only length; at the end of a sequence it delays completion.
    sequence.duration += interval;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    detail::Node& sequence = RequireActive();
    // A tween appended next gets the same start time, and the callback runs first because it was
    // added first.
    TweenManager::Current().AddCallback(sequence, sequence.duration, std::move(callback));
    return *this;
}

Sequence NewSequence() {
    TweenManager& manager = TweenManager::Current();
    // The node is active at once, so entries must be added before its first pass; left empty, it
    // completes on that pass.
    detail::Node& node = manager.CreateSequence();
    return Sequence(manager.serial(), node.index, node.generation);
}

int Kill(const Object& target) {
    // Without a manager there is nothing to kill, and none is created just to find that out.
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillTweensOf(target) : 0;
}

} // namespace engine::tween
