// The desktop keyring behind SecretStore, through qtkeychain. Built when the library is linked
// (CORV_HAVE_QTKEYCHAIN); otherwise the program keeps secrets for the session only.

#include "core/platform/SecretStore.h"

#ifdef CORV_HAVE_QTKEYCHAIN

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace corv::platform {

namespace {

struct Outcome {
    bool done = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a job to its end (or to the time limit) while pumping events. The job deletes itself
// when it finishes, also after a time-out.
std::shared_ptr<Outcome> runJob(QKeychain::Job* job, int timeoutMs)
{
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    QPointer<QEventLoop> loopPtr(&loop);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, [outcome, loopPtr](QKeychain::Job* j) {
        outcome->done = true;
        outcome->error = j->error();
        if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            outcome->text = r->textData();
        if (loopPtr)
            loopPtr->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

class KeyringSecretStore : public SecretStore {
public:
    explicit KeyringSecretStore(int timeoutMs)
        : timeoutMs_(timeoutMs)
    {
    }

    // True when a secret service answers (a missing entry is an answer).
    bool probe()
    {
        auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("Corvane Trader"));
        job->setKey(QStringLiteral("keyring-probe"));
        auto o = runJob(job, timeoutMs_);
        return o->done && (o->error == QKeychain::NoError || o->error == QKeychain::EntryNotFound);
    }

    std::optional<QString> read(const QString& service, const QString& key) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        auto o = runJob(job, timeoutMs_);
        if (!o->done || o->error != QKeychain::NoError)
            return std::nullopt;
        return o->text;
    }

    bool write(const QString& service, const QString& key, const QString& secret) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(secret);
        auto o = runJob(job, timeoutMs_);
        return o->done && o->error == QKeychain::NoError;
    }

    bool remove(const QString& service, const QString& key) override
    {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        auto o = runJob(job, timeoutMs_);
        return o->done && (o->error == QKeychain::NoError || o->error == QKeychain::EntryNotFound);
    }

    QString backendName() const override { return QStringLiteral("keyring"); }

private:
    int timeoutMs_;
};

} // namespace

std::shared_ptr<SecretStore> makeKeyringSecretStore(int timeoutMs)
{
    auto store = std::make_shared<KeyringSecretStore>(timeoutMs);
    if (!store->probe())
        return nullptr;
    return store;
}

bool SecretStore::keyringBuiltIn()
{
    return true;
}

} // namespace corv::platform

#else

namespace corv::platform {

std::shared_ptr<SecretStore> makeKeyringSecretStore(int)
{
    return nullptr;
}

bool SecretStore::keyringBuiltIn()
{
    return false;
}

} // namespace corv::platform

#endif
