#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

namespace velmora {

// A web server on 127.0.0.1 for the tests, served by the test's own event loop: each GET gets
// the answer given for its path, or 404.
class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool sendLength = true;  // without it the end of the body is the end of the connection
        qint64 stallAfter = -1;  // >= 0: send that many bytes of the body, then nothing more
        QByteArray location;     // a redirect's target
    };

    LocalHttpServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
            }
        });
    }

    void Serve(const QString& path, const Answer& answer) { m_answers[path] = answer; }
    QString Address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // From now on connections are refused.
    void Stop() { m_server.close(); }
    int Requests() const { return m_requests; }

private:
    static QByteArray ReasonPhrase(int status) {
        switch (status) {
            case 200:
                return " OK";
            case 302:
                return " Found";
            default:
                return " Not Found";
        }
    }
    void Read(QTcpSocket* socket) {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        ++m_requests;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        Answer answer{404, "Not Found"};
        if (const auto found = m_answers.find(path); found != m_answers.end()) {
            answer = found->second;
        }
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(answer.status) + ReasonPhrase(answer.status) + "\r\n";
        if (!answer.location.isEmpty()) {
            head += "Location: " + answer.location + "\r\n";
        }
        if (answer.sendLength) {
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        if (answer.stallAfter >= 0) {
            socket->write(head + answer.body.left(answer.stallAfter));
            return;
        }
        socket->write(head + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QString, Answer> m_answers;
    int m_requests = 0;
};

}  // namespace velmora
