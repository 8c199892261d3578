#include "core/platform/SecretStore.h"

#include "core/AppContext.h"

namespace corv::platform {

SecretStore::~SecretStore() = default;

SecretStore& SecretStore::current()
{
    return AppContext::current().serviceOr<SecretStore>([] { return makeDefault(); });
}

void SecretStore::install(std::shared_ptr<SecretStore> store)
{
    AppContext::current().setService<SecretStore>(std::move(store));
}

std::shared_ptr<SecretStore> SecretStore::makeDefault()
{
    if (auto keyring = makeKeyringSecretStore())
        return std::make_shared<FallbackSecretStore>(std::move(keyring));
    return std::make_shared<SessionSecretStore>();
}

QString SessionSecretStore::slot(const QString& service, const QString& key)
{
    // A separator that cannot occur in either name keeps ("a", "b/c") apart from ("a/b", "c").
    return service + QChar(0) + key;
}

std::optional<QString> SessionSecretStore::read(const QString& service, const QString& key)
{
    auto it = secrets_.constFind(slot(service, key));
    if (it == secrets_.constEnd())
        return std::nullopt;
    return *it;
}

bool SessionSecretStore::write(const QString& service, const QString& key, const QString& secret)
{
    secrets_.insert(slot(service, key), secret);
    return true;
}

bool SessionSecretStore::remove(const QString& service, const QString& key)
{
    secrets_.remove(slot(service, key));
    return true;
}

FallbackSecretStore::FallbackSecretStore(std::shared_ptr<SecretStore> primary)
    : primary_(std::move(primary))
{
}

std::optional<QString> FallbackSecretStore::read(const QString& service, const QString& key)
{
    if (auto s = session_.read(service, key))
        return s;
    if (primary_ && !primaryFailed_)
        return primary_->read(service, key);
    return std::nullopt;
}

bool FallbackSecretStore::write(const QString& service, const QString& key, const QString& secret)
{
    if (primary_ && !primaryFailed_) {
        if (primary_->write(service, key, secret)) {
            session_.remove(service, key);
            return true;
        }
        primaryFailed_ = true;
    }
    return session_.write(service, key, secret);
}

bool FallbackSecretStore::remove(const QString& service, const QString& key)
{
    session_.remove(service, key);
    if (primary_ && !primaryFailed_)
        return primary_->remove(service, key);
    return true;
}

QString FallbackSecretStore::backendName() const
{
    if (primary_ && !primaryFailed_)
        return primary_->backendName();
    return session_.backendName();
}

} // namespace corv::platform
