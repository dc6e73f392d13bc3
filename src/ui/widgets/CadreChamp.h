#pragma once

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;

// The frame of a field around its editor (a line edit, a drop-down list, a text box, a date): a rounded filled box with
// an optional Material icon before the editor and an optional widget after it, and under it a help line (3 lines at
// most) and an error line (4 at most). The border is thin, thicker in the primary colour while the editor has the
// focus, and in the error colour while there is an error.
class CadreChamp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CadreChamp)

public:
    CadreChamp(QWidget *editeur, const QString &icone = {}, QWidget *parent = nullptr);
    ~CadreChamp() override;

    void definirIcone(const QString &icone);
    void definirAide(const QString &aide);
    void definirErreur(const std::optional<QString> &erreur);
    void definirSuffixe(QWidget *suffixe);

    [[nodiscard]] QWidget *editeur() const;
    [[nodiscard]] std::optional<QString> erreur() const;
    [[nodiscard]] QLabel *libelleAide() const;
    [[nodiscard]] QLabel *libelleErreur() const;
    [[nodiscard]] bool focusDedans() const;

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
    QHBoxLayout *const m_ligne;
    QString m_nomIcone;
    std::optional<QString> m_texteErreur;
    bool m_focus = false;
};
