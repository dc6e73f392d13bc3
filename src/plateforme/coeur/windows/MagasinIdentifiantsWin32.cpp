/*
 * Maps each store operation to one Credential Manager call on a generic credential with the
 * target's name. A failed call's error code is read at once and becomes either Absent, where a
 * missing entry is an ordinary answer, or Echec with a readable message.
 */
#include "plateforme/coeur/windows/MagasinIdentifiantsWin32.h"

// wincred.h needs the types of windows.h: kept in that order.
// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

namespace
{

// The system's own sentence for an error code, with the code.
QString _message(DWORD code)
{
    wchar_t *texte = nullptr;
    const DWORD longueur =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr,
            code,
            0,
            reinterpret_cast<wchar_t *>(&texte),
            0,
            nullptr);
    // System messages end with a line break, which trimming removes so that the number can follow
    // on the same line.
    QString message = longueur > 0 ? QString::fromWCharArray(texte, int(longueur)).trimmed() : QString();
    // Frees the system's buffer; when no message was found texte is still null and this does
    // nothing.
    LocalFree(texte);
    const QString numero = QStringLiteral("erreur %1").arg(code);
    // Code 5 gives the system's sentence followed by " ; erreur 5", or "erreur 5" alone when there
    // is no sentence.
    return message.isEmpty() ? numero : message + u" ; " + numero;
}

std::wstring _nom(const QString &cible)
{
    return cible.toStdWString();
}

}

MagasinIdentifiants::Lecture MagasinIdentifiantsWin32::lire(const QString &cible)
{
    const std::wstring nom = _nom(cible);
    PCREDENTIALW identifiant = nullptr;
    if (!CredReadW(nom.c_str(), CRED_TYPE_GENERIC, 0, &identifiant)) {
        const DWORD code = GetLastError();
        if (code == ERROR_NOT_FOUND)
            return { Issue::Absent, {}, {} };
        return { Issue::Echec, {}, _message(code) };
    }
    // Copies the bytes out, since the blob belongs to the block released by CredFree just below.
    QByteArray octets(
        reinterpret_cast<const char *>(identifiant->CredentialBlob), qsizetype(identifiant->CredentialBlobSize));
    CredFree(identifiant);
    return { Issue::Fait, octets, {} };
}

MagasinIdentifiants::Resultat MagasinIdentifiantsWin32::ecrire(const QString &cible, const QByteArray &octets)
{
    // Not const, unlike in the other operations: TargetName takes a pointer to writable
    // characters. The string must live until CredWriteW returns.
    std::wstring nom = _nom(cible);
    CREDENTIALW identifiant{};
    identifiant.Type = CRED_TYPE_GENERIC;
    identifiant.TargetName = nom.data();
    identifiant.CredentialBlobSize = DWORD(octets.size());
    identifiant.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char *>(octets.constData()));
    // Kept across log-ons on this machine, never roamed to another one: the session belongs to this device.
    identifiant.Persist = CRED_PERSIST_LOCAL_MACHINE;
    // Without flags, an existing credential of the same name and type is replaced.
    if (!CredWriteW(&identifiant, 0))
        return { Issue::Echec, _message(GetLastError()) };
    return { Issue::Fait, {} };
}

MagasinIdentifiants::Resultat MagasinIdentifiantsWin32::supprimer(const QString &cible)
{
    const std::wstring nom = _nom(cible);
    if (!CredDeleteW(nom.c_str(), CRED_TYPE_GENERIC, 0)) {
        const DWORD code = GetLastError();
        // Told apart from a failure so that the caller can treat an entry already gone as it sees
        // fit.
        if (code == ERROR_NOT_FOUND)
            return { Issue::Absent, {} };
        return { Issue::Echec, _message(code) };
    }
    return { Issue::Fait, {} };
}
