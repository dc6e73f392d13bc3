#pragma once

#include "plateforme/coeur/CoffreIdentifiants.h"

// The current user's Windows Credential Manager: generic credentials, kept on this machine only.
class MagasinIdentifiantsWin32 final : public MagasinIdentifiants
{
public:
    Lecture lire(const QString &cible) override;
    Resultat ecrire(const QString &cible, const QByteArray &octets) override;
    Resultat supprimer(const QString &cible) override;
};
