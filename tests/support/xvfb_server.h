/* A private X display for a test, a benchmark or the demo: an Xvfb started with -displayfd, so
 * that the server picks a free display number and parallel runs never collide. Plain C, so that
 * the C demo and the C++ tests share it. Starting sets DISPLAY; stopping ends the server. */
#ifndef ORV_XVFB_SERVER_H
#define ORV_XVFB_SERVER_H

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

typedef struct {
    pid_t pid;
    int display;
} orv_xvfb;

/* 1 when an Xvfb program is on PATH. */
static inline int orv_xvfb_available(void) {
    const char* path = getenv("PATH");
    char candidate[4096];
    while (path != NULL && *path != '\0') {
        const char* end = strchr(path, ':');
        const size_t n = end != NULL ? (size_t)(end - path) : strlen(path);
        if (n > 0 && n + 6 < sizeof candidate) {
            memcpy(candidate, path, n);
            memcpy(candidate + n, "/Xvfb", 6);
            if (access(candidate, X_OK) == 0) return 1;
        }
        path = end != NULL ? end + 1 : NULL;
    }
    return 0;
}

/* Starts Xvfb with one screen of `geometry` ("640x480x24") and points DISPLAY at it. 1 when it
 * runs; 0 when it could not be started or did not report its display within 20 seconds. */
static inline int orv_xvfb_start(orv_xvfb* server, const char* geometry) {
    int fds[2];
    char fdText[16];
    char text[32];
    size_t got = 0;
    server->pid = -1;
    server->display = -1;
    if (pipe(fds) != 0) return 0;
    server->pid = fork();
    if (server->pid == 0) {
        /* The server ends with the program that started it, also when that one crashes. */
        const int devnull = open("/dev/null", O_RDWR);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        close(fds[0]);
        snprintf(fdText, sizeof fdText, "%d", fds[1]);
        /* -noreset: the server keeps its state when its last client leaves. */
        execlp("Xvfb", "Xvfb", "-displayfd", fdText, "-screen", "0", geometry, "-nolisten", "tcp", "-noreset",
               (char*)NULL);
        _exit(127);
    }
    close(fds[1]);
    if (server->pid < 0) {
        close(fds[0]);
        return 0;
    }
    /* The server writes its display number and a newline once it accepts connections. */
    while (got + 1 < sizeof text) {
        struct pollfd p;
        ssize_t n;
        p.fd = fds[0];
        p.events = POLLIN;
        p.revents = 0;
        if (poll(&p, 1, 20000) <= 0) break;
        n = read(fds[0], text + got, sizeof text - 1 - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (size_t)n;
        text[got] = '\0';
        if (strchr(text, '\n') != NULL) {
            char name[24];
            server->display = atoi(text);
            snprintf(name, sizeof name, ":%d", server->display);
            setenv("DISPLAY", name, 1);
            close(fds[0]);
            return 1;
        }
    }
    close(fds[0]);
    kill(server->pid, SIGKILL);
    waitpid(server->pid, NULL, 0);
    server->pid = -1;
    return 0;
}

/* Ends the server and waits for it; harmless when it is not running. */
static inline void orv_xvfb_stop(orv_xvfb* server) {
    if (server->pid > 0) {
        kill(server->pid, SIGTERM);
        waitpid(server->pid, NULL, 0);
    }
    server->pid = -1;
}

#endif
