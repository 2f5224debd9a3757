// SPDX-FileCopyrightText: The VorrelDataCore authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>

namespace vo::test {

/// A fresh database on a real server: on a process of the development server, or on the CouchDB
/// that the environment variable VORREL_TEST_URL names (http://user:password@host:port), where it
/// is created and in the end deleted.
class DevServer
{
public:
    explicit DevServer(const QString &user = QString(), const QString &password = QString());
    ~DevServer();
    Q_DISABLE_COPY_MOVE(DevServer)

    /// Whether start() gives a process that can be killed.
    [[nodiscard]] bool isOwnProcess() const { return m_external.isEmpty(); }

    /// Starts the server, after a kill() on the same port and with the same content. False with
    /// errorString() if it does not come up.
    [[nodiscard]] bool start();
    void kill();
    [[nodiscard]] QString errorString() const { return m_error; }

    /// With user name and password, if there are any.
    [[nodiscard]] QUrl serviceUrl() const { return m_serviceUrl; }
    [[nodiscard]] QString database() const { return m_database; }

    /// Puts documents into the database.
    [[nodiscard]] bool store(const QList<QJsonObject> &documents);

    /// Puts one document, as another client would, and gives its new revision; empty if that fails.
    [[nodiscard]] QString put(const QJsonObject &document);

private:
    [[nodiscard]] bool startProcess();
    [[nodiscard]] int request(const QByteArray &verb, const QString &path,
                              const QByteArray &body = QByteArray(), QByteArray *answer = nullptr);

    const QUrl m_external;
    const QString m_user;
    const QString m_password;
    const QString m_database;
    QTemporaryDir m_disk;
    QProcess m_process;
    QNetworkAccessManager m_manager;
    QUrl m_serviceUrl;
    QString m_error;
};

} // namespace vo::test
