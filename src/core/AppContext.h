#pragma once
// Program-wide state and services.
//
// The globals of the program's modules are grouped in plain structs that live in the one current
// AppContext: `AppContext::current().state<QORTEX1::Globals>()` default-constructs the struct on
// first use and hands back the same instance afterwards. Services (message boxes, the error
// dialog, secrets, clock, ...) are interfaces installed with `setService`; their modules offer an
// accessor that falls back to the real implementation. Tests install a fresh context with
// ScopedAppContext, so no state leaks from one test into the next.

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace corv {

class AppContext {
public:
    AppContext() = default;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
    ~AppContext();

    // The context in force: the program's own, or the innermost ScopedAppContext.
    static AppContext& current();

    // Module state: created on first use, lives as long as the context.
    template <class T>
    T& state()
    {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Services: null until installed. `service<I>()` returns what `setService<I>` installed.
    template <class I>
    std::shared_ptr<I> service() const
    {
        auto it = services_.find(std::type_index(typeid(I)));
        if (it == services_.end())
            return nullptr;
        return std::static_pointer_cast<I>(it->second);
    }

    template <class I>
    void setService(std::shared_ptr<I> impl)
    {
        services_[std::type_index(typeid(I))] = std::move(impl);
    }

    // Returns the installed service, installing the one `make` builds when there is none.
    template <class I>
    I& serviceOr(const std::function<std::shared_ptr<I>()>& make)
    {
        auto s = service<I>();
        if (!s) {
            s = make();
            setService<I>(s);
        }
        return *s;
    }

private:
    friend class ScopedAppContext;
    static AppContext*& currentSlot();

    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

// Installs a fresh context for its lifetime and restores the previous one afterwards.
// (Defined in core/platform/ScopedAppContext.cpp, beside the folders it sets.)
// With `withTempFolders`, the program, Windows and system folders point into a new temporary
// folder that is removed at the end.
class ScopedAppContext {
public:
    enum Folders { KeepFolders, WithTempFolders };
    explicit ScopedAppContext(Folders folders = WithTempFolders);
    ~ScopedAppContext();
    ScopedAppContext(const ScopedAppContext&) = delete;
    ScopedAppContext& operator=(const ScopedAppContext&) = delete;

    AppContext& context() { return ctx_; }
    // The temporary root (empty with KeepFolders); AppPath is <root>/app, windir <root>/windows,
    // winsys <root>/windows/system.
    QString root() const;

private:
    AppContext ctx_;
    AppContext* previous_;
    struct TempDir;
    std::unique_ptr<TempDir> temp_;
};

} // namespace corv
