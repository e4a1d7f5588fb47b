#pragma once
// IController: a gameplay controller, a plain object owned by the gameplay manager and found
// by type with GetController<T>().

namespace Managers::Interfaces {

class IController {
public:
    virtual ~IController() = default;
    // True once the controller is ready (its asynchronous set-up has finished).
    virtual bool IsInit() const = 0;
    // Returns at once; may start work that finishes later and may already look other
    // controllers up.
    virtual void Init() = 0;
    virtual void Dispose() = 0;
    // Clears what the controller set up.
    virtual void ResetAll() = 0;
};

} // namespace Managers::Interfaces
