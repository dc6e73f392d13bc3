#pragma once

#include <QFrame>
#include <optional>

#include "ui/ecrans/acces/IconesAcces.h"

class QLabel;
class QHBoxLayout;

// The decoration of a field of the welcome pages around an editor (a line edit or a drop-down list): a rounded
// filled box with an icon before the editor and an optional widget after it, and under it the help text (at most
// 3 lines) and the error text (at most 4 lines). The border is thin in the border colour, thicker in the page's
// company colour while the editor has the focus, and in the error colour while there is an error.
class DecorationChamp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DecorationChamp)

public:
    DecorationChamp(QWidget *editeur, IconesAcces::Nom icone, QWidget *parent = nullptr);
    ~DecorationChamp() override;

    void definirIcone(IconesAcces::Nom icone);
    void definirAide(const QString &aide);
    void definirErreur(const std::optional<QString> &erreur);
    void definirSuffixe(QWidget *suffixe);

    [[nodiscard]] QWidget *editeur() const;
    [[nodiscard]] std::optional<QString> erreur() const;
    [[nodiscard]] QLabel *libelleAide() const;
    [[nodiscard]] QLabel *libelleErreur() const;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;

private:
    class Boite;
    void restyler();

    QWidget *const m_editeur;
    Boite *const m_boite;
    QLabel *const m_icone;
    QLabel *const m_aide;
    QLabel *const m_erreur;
    QHBoxLayout *m_ligne = nullptr;
    IconesAcces::Nom m_nomIcone;
    std::optional<QString> m_texteErreur;
    bool m_focus = false;
};
