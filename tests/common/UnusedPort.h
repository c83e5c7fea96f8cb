#pragma once

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP port on 127.0.0.1 that nothing listens on: the address of a server that is down. It is
// the port the system hands out to a socket bound to port 0, free again once that socket closes.
inline int unusedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("cannot open a socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t length = sizeof a;
    const bool bound = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
                       && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &length) == 0;
    ::close(s);
    if (!bound)
        throw std::runtime_error("cannot find a free port");
    return ntohs(a.sin_port);
}
