#pragma once
// Protected storage for user secrets (account and service passwords).
//
// `SecretStore` is the service the program talks to: a secret is named by a service and a key
// ("Corvane Trader", "IntegratedTradingAccountPassword"). `SecretStore::current()` answers the
// store installed in the AppContext, installing the default one on first use: the desktop
// keyring when the program is built with it and a secret service answers, otherwise a store
// that keeps secrets in memory for the session only. Secrets never reach a file or a log in the
// clear; stores report failures without the secret in any text.

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace corv::platform {

class SecretStore {
public:
    virtual ~SecretStore();

    // The secret, or nullopt when there is none (or the store cannot be read).
    virtual std::optional<QString> read(const QString& service, const QString& key) = 0;
    // Stores the secret, replacing an earlier one; false when the store refused it.
    virtual bool write(const QString& service, const QString& key, const QString& secret) = 0;
    // Removes the secret; true also when there was none.
    virtual bool remove(const QString& service, const QString& key) = 0;
    // A short name of the backing store, for diagnostics ("session", "keyring").
    virtual QString backendName() const = 0;

    // The store of the current AppContext (the default store installed on first use).
    static SecretStore& current();
    // Replaces the store of the current AppContext (tests install fakes this way).
    static void install(std::shared_ptr<SecretStore> store);
    // The default store: the keyring when available, else a session store.
    static std::shared_ptr<SecretStore> makeDefault();
    // True when this build can use the desktop keyring.
    static bool keyringBuiltIn();
};

// Keeps secrets in memory until the program ends.
class SessionSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& service, const QString& key) override;
    bool write(const QString& service, const QString& key, const QString& secret) override;
    bool remove(const QString& service, const QString& key) override;
    QString backendName() const override { return QStringLiteral("session"); }

private:
    static QString slot(const QString& service, const QString& key);
    QHash<QString, QString> secrets_;
};

// Uses `primary` while it works and falls back to a session store from the first failure on:
// a secret that the primary store refuses is kept for the session, and reads look at the
// session store first, so a secret written during the session is always read back.
class FallbackSecretStore : public SecretStore {
public:
    explicit FallbackSecretStore(std::shared_ptr<SecretStore> primary);
    std::optional<QString> read(const QString& service, const QString& key) override;
    bool write(const QString& service, const QString& key, const QString& secret) override;
    bool remove(const QString& service, const QString& key) override;
    QString backendName() const override;

private:
    std::shared_ptr<SecretStore> primary_;
    SessionSecretStore session_;
    bool primaryFailed_ = false; // after the first refused write the session store serves
};

// The desktop keyring through qtkeychain (built only with CORV_HAVE_QTKEYCHAIN); null when no
// secret service answers within `timeoutMs`.
std::shared_ptr<SecretStore> makeKeyringSecretStore(int timeoutMs = 3000);

} // namespace corv::platform
