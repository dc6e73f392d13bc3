#pragma once

#include <QCoroTask>

class Fournisseurs;
class QWidget;

// The hook that would offer an application update. This system has no update check: it completes at once.
QCoro::Task<> proposerMiseAJour(QWidget *contexte, Fournisseurs &fournisseurs, bool signalerAJour = false);
