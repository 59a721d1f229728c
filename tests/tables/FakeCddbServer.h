/*
 * Serves canned HTTP replies on a loopback port so that a client can be run against known answers.
 * A background thread takes one connection at a time, reads the request up to the blank line,
 * notes its first line and sends the next scripted reply. The test's thread and the serving thread
 * share the script, its cursor and the request log under one mutex. Script goes before the
 * client's connections, Requests after them.
 */
#pragma once
// A CDDB server on the loopback interface for the client's tests: each
// connection gets the next scripted answer; every request line is kept.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pavo_test {

class FakeCddbServer {
public:
    enum class Ending { Whole, Stall, CloseEarly };
    struct Answer {
        std::string body; // after the HTTP header
        Ending ending = Ending::Whole;
    };

    FakeCddbServer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The port is left at 0, so the system picks a free one and getsockname reads it back. If
        // a call fails, Port stays 0 and no thread starts.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listener, 8) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeCddbServer()
    {
        // The flag is set before the shutdown, so a stalled answer ends its wait at the next poll,
        // within about 50 ms, and the thread can be joined.
        m_stop = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }

    int Port() const { return m_port; }
    // The answers of the next connections, in order.
    void Script(std::vector<Answer> answers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers = std::move(answers);
        // A new script starts again at its first answer with an empty log.
        m_next = 0;
        m_requests.clear();
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void Serve()
    {
        while (!m_stop) {
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            // The header may come in several pieces. A closed or failed connection ends the loop
            // too, with whatever was read.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Without a line end, find gives npos and substr keeps the whole text.
                m_requests.push_back(request.substr(0, request.find("\r\n")));
                // Past the end of the script the default Answer stands: the header, an empty body
                // and a normal close.
                if (m_next < m_answers.size())
                    answer = m_answers[m_next++];
            }
            const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
            std::string reply = header + answer.body;
            // The header stays complete and half the body is lost: of 1001 bytes, 500 are sent.
            if (answer.ending == Ending::CloseEarly)
                reply.resize(header.size() + answer.body.size() / 2);
            // Sent in pieces, as a network delivers it.
            for (size_t at = 0; at < reply.size(); at += 1000)
                send(client, reply.data() + at, std::min<size_t>(1000, reply.size() - at), MSG_NOSIGNAL);
            // A stalled answer sends nothing more until the client gives up.
            if (answer.ending == Ending::Stall)
                for (int i = 0; i < 200 && !m_stop; ++i) {
                    // 200 waits of 50 ms make about 10 seconds at most. A readable socket whose
                    // recv gives 0 means that the client has closed.
                    pollfd wait{client, POLLIN, 0};
                    if (poll(&wait, 1, 50) > 0 && recv(client, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
                        break;
                }
            close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Answer> m_answers;
    size_t m_next = 0;
    std::vector<std::string> m_requests;
};

} // namespace pavo_test
