#pragma once
// INPCModule: a module component of an NPC's view (customers and the arena opponent). The
// NPC's presenter collects every INPCModule component of its view and sets each up.

namespace Managers::Interfaces {

class INPCModule {
public:
    virtual ~INPCModule() = default;
    virtual void Init() = 0;
};

} // namespace Managers::Interfaces
