/*
 * Backs the CredentialStore interface with the system keyring through QtKeychain jobs, and with an
 * in-memory map for tests, and picks which store is in force. Each keyring call builds a job on
 * the stack, runs it to completion in a local event loop, then maps the job's error onto Status.
 * read copies the secret out only on Ok, and remove treats a missing entry as success. One
 * installed pointer, set and restored through setCredentialStore, overrides the desktop store that
 * credentialStore() builds on first use.
 */
#include "core/credentials.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace core {

namespace {

// The store installed by setCredentialStore, not owned here; nullptr means the desktop keyring is
// in force.
CredentialStore* g_installed = nullptr;

// A missing backend and an unimplemented operation both count as no keyring, and every other error
// not listed counts as Failed; the job's error text reaches detail only for those two failure
// kinds.
CredentialStore::Status statusOf(const QKeychain::Job& job, QString* detail) {
    switch (job.error()) {
    case QKeychain::NoError:
        return CredentialStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return CredentialStore::Status::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        if (detail) *detail = job.errorString();
        return CredentialStore::Status::NoKeyring;
    default:
        if (detail) *detail = job.errorString();
        return CredentialStore::Status::Failed;
    }
}

// Runs a keyring job to its end; the caller's thread keeps serving events
// while the keyring answers (it may ask the user to unlock it).
void runToEnd(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes; the
    // insecure fallback is switched off, so a missing keyring comes back as an error instead of
    // the secret going elsewhere.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // The done flag covers a job that finishes inside start(): exec() would otherwise wait for a
    // finished signal that has already fired.
    if (!done) loop.exec();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& service) : m_service(service) {}

CredentialStore::Status KeychainCredentialStore::write(const QString& key, const QString& secret, QString* detail) {
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    runToEnd(job);
    return statusOf(job, detail);
}

CredentialStore::Status KeychainCredentialStore::read(const QString& key, QString* secret, QString* detail) {
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runToEnd(job);
    const Status status = statusOf(job, detail);
    if (status == Status::Ok && secret) *secret = job.textData();
    return status;
}

CredentialStore::Status KeychainCredentialStore::remove(const QString& key, QString* detail) {
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runToEnd(job);
    const Status status = statusOf(job, detail);
    // Deleting a key that holds nothing counts as Ok, as the interface promises.
    return status == Status::NotFound ? Status::Ok : status;
}

CredentialStore::Status MemoryCredentialStore::write(const QString& key, const QString& secret, QString*) {
    // With keyringAvailable false, every call answers NoKeyring and leaves the map untouched, as a
    // desktop without a keyring would.
    if (!keyringAvailable) return Status::NoKeyring;
    entries.insert(key, secret);
    return Status::Ok;
}

CredentialStore::Status MemoryCredentialStore::read(const QString& key, QString* secret, QString*) {
    if (!keyringAvailable) return Status::NoKeyring;
    auto it = entries.constFind(key);
    if (it == entries.cend()) return Status::NotFound;
    if (secret) *secret = *it;
    return Status::Ok;
}

CredentialStore::Status MemoryCredentialStore::remove(const QString& key, QString*) {
    if (!keyringAvailable) return Status::NoKeyring;
    entries.remove(key);
    return Status::Ok;
}

CredentialStore& credentialStore() {
    // Built on first use and kept for the program's life; it is returned only while no store is
    // installed.
    static KeychainCredentialStore desktop;
    return g_installed ? *g_installed : desktop;
}

CredentialStore* setCredentialStore(CredentialStore* store) {
    // Callers keep the returned pointer so they can put it back later, as ScopedMemoryCredentials
    // does in its destructor.
    CredentialStore* prev = g_installed;
    g_installed = store;
    return prev;
}

QString credentialFailureMessage(CredentialStore::Status status, const QString& detail) {
    switch (status) {
    // Ok and NotFound give an empty text, so a caller can show the result only when it is not
    // empty.
    case CredentialStore::Status::Ok:
    case CredentialStore::Status::NotFound:
        return QString();
    case CredentialStore::Status::NoKeyring:
        return QStringLiteral("Nessun portachiavi disponibile: la password non è stata salvata.");
    case CredentialStore::Status::Failed:
        break;
    }
    QString text = QStringLiteral("Il portachiavi non ha accettato la password: la password non è stata salvata.");
    // For Failed, the keyring's own detail is appended on a new line when one was given.
    if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
    return text;
}

} // namespace core
