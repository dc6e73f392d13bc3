#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>

#include "ui/widgets/Traduisible.h"

class Bouton;
class ChampTexte;
class Fournisseurs;
class QLabel;

// The PIN screen: in creation mode the PIN is chosen and confirmed right after a login; in unlock mode it is typed
// to open the application, with a way out for a forgotten PIN (log out and log in again). The session stores and
// checks the PIN; this screen only collects it.
class EcranPin final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranPin)

public:
    EcranPin(Fournisseurs &fournisseurs, bool creation, QWidget *parent = nullptr);
    ~EcranPin() override;

    [[nodiscard]] bool creation() const;
    [[nodiscard]] bool occupe() const;
    [[nodiscard]] bool attendConfirmation() const;

    // Validates the field as it stands, then empties it. Does nothing while a validation runs.
    QCoro::Task<> valider();
    QCoro::Task<> codeOublie();

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    enum class Message { aucun, malForme, differents, incorrect };
    void definirMessage(Message message, const QString &autre = {});
    void retranslate(const L &l) override;
    void peindre();

    Fournisseurs &m_fournisseurs;
    const bool m_creation;
    QLabel *const m_cadenas;
    QLabel *const m_titre;
    ChampTexte *const m_pin;
    QLabel *const m_message;
    Bouton *const m_valider;
    Bouton *const m_oublie;
    std::optional<QString> m_premier;
    Message m_genreMessage = Message::aucun;
    QString m_autreMessage;
    bool m_occupe = false;
};
