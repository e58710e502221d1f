#pragma once
// The one installed implementation of a service interface (the backend,
// the desktop), shared by every thread, with a default one in place until
// a program or test installs its own (and again after it installs null).

#include <memory>
#include <mutex>

namespace plat::detail {

template <class Interface, class Default>
class InstalledService {
public:
    std::shared_ptr<Interface> Get() {
        std::lock_guard guard(lock_);
        return service_;
    }
    void Set(std::shared_ptr<Interface> service) {
        std::lock_guard guard(lock_);
        service_ = service ? std::move(service) : std::make_shared<Default>();
    }

private:
    std::mutex lock_;
    std::shared_ptr<Interface> service_ = std::make_shared<Default>();
};

}  // namespace plat::detail
