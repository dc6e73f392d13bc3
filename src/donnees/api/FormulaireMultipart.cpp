/*
 * Assembles a form body as bytes. Each added part starts with ouvrirPartie(), then its caller
 * writes the rest of the headers, the blank line and the content. corps() closes a copy, so parts
 * can still be added afterwards, and typeContenu() names the same boundary, which the receiver
 * needs to split the body.
 */
#include "FormulaireMultipart.h"

#include <QRandomGenerator>
#include <array>

namespace
{

// Names go inside a quoted header parameter: quotes and line breaks are escaped as browsers do.
QByteArray _echapper(const QString &texte)
{
    QByteArray utf8 = texte.toUtf8();
    utf8.replace("\"", "%22");
    utf8.replace("\r", "%0D");
    utf8.replace("\n", "%0A");
    return utf8;
}

}

FormulaireMultipart::FormulaireMultipart(QByteArray frontiere)
    : m_frontiere(std::move(frontiere))
{
    if (m_frontiere.isEmpty()) {
        // Four 32-bit values make 16 bytes, hence 32 hex digits after the prefix.
        std::array<quint32, 4> aleas{};
        QRandomGenerator::system()->fillRange(aleas.data(), aleas.size());
        m_frontiere = "zendaro-" + QByteArray(reinterpret_cast<const char *>(aleas.data()), sizeof(aleas)).toHex();
    }
}

void FormulaireMultipart::ajouterChamp(const QString &nom, const QString &valeur)
{
    ouvrirPartie(nom, nullptr);
    m_corps += "\r\n";
    m_corps += valeur.toUtf8();
    m_corps += "\r\n";
}

void FormulaireMultipart::ajouterFichier(
    const QString &nom, const QString &nomFichier, const QByteArray &contenu, const QByteArray &type)
{
    ouvrirPartie(nom, &nomFichier);
    m_corps += "Content-Type: " + type + "\r\n\r\n";
    m_corps += contenu;
    m_corps += "\r\n";
}

QByteArray FormulaireMultipart::corps() const
{
    return m_corps + "--" + m_frontiere + "--\r\n";
}

QByteArray FormulaireMultipart::typeContenu() const
{
    return "multipart/form-data; boundary=" + m_frontiere;
}

// Leaves the header block open, without its blank line, so that ajouterFichier() can still add
// Content-Type.
void FormulaireMultipart::ouvrirPartie(const QString &nom, const QString *nomFichier)
{
    m_corps += "--" + m_frontiere + "\r\n";
    m_corps += "Content-Disposition: form-data; name=\"" + _echapper(nom) + '"';
    if (nomFichier)
        m_corps += "; filename=\"" + _echapper(*nomFichier) + '"';
    m_corps += "\r\n";
}
