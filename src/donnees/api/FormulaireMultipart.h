#pragma once

#include <QByteArray>
#include <QString>

// A "multipart/form-data" body built in memory, parts in the order they were added.
class FormulaireMultipart final
{
public:
    // Without a boundary, a random one.
    explicit FormulaireMultipart(QByteArray frontiere = {});

    void ajouterChamp(const QString &nom, const QString &valeur);
    void ajouterFichier(
        const QString &nom, const QString &nomFichier, const QByteArray &contenu, const QByteArray &type);

    [[nodiscard]] QByteArray corps() const;
    [[nodiscard]] QByteArray typeContenu() const;

private:
    void ouvrirPartie(const QString &nom, const QString *nomFichier);

    QByteArray m_frontiere;
    QByteArray m_corps;
};
