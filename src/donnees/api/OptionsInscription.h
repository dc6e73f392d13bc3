#pragma once

#include <QList>
#include <QString>

// What the sign-up screen may offer: the currencies in the server's order and the server domain.
struct OptionsInscription {
    struct Devise {
        QString code;
        QString nom;
    };

    QList<Devise> devises;
    QString domaine;
};
