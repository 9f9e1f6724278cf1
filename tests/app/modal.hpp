#pragma once

// Answering a modal window from inside its own loop, as a person would.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tt::app {

// Once a modal window of type T is up, runs `accion` on it. Fails the test
// when none shows within a few seconds.
template <class T>
void CuandoAparezca(std::function<void(T&)> accion) {
    auto* espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, accion, intentos = 0]() mutable {
        T* ventana = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!ventana && ++intentos < 500) return;
        espera->stop();
        espera->deleteLater();
        if (!ventana) {
            ADD_FAILURE() << "no modal window showed";
            return;
        }
        accion(*ventana);
    });
    espera->start();
}

} // namespace tt::app
