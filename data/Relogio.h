#pragma once

#include <QDateTime>

// The computer's clock as the library reads it. In builds made with the tests
// (COMISSAO_TEST_HOOKS) the environment variable COMISSAO_LOCAL_CLOCK, when set,
// replaces it: either a fixed
// "yyyy-MM-dd hh:mm:ss", or "server+hh:mm:ss" / "server-hh:mm:ss", the server time just
// read shifted by that much.
QDateTime relogioLocal(const QDateTime& horaServidor);

// True when the server's clock and the local one differ by more than 0.125 day (3 hours);
// exactly 3 hours in either direction is still acceptable.
bool relogioMuitoDiferente(const QDateTime& horaServidor, const QDateTime& horaLocal);
