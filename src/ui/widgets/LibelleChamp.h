#pragma once

#include <QLabel>

// The label above a field: semi-bold, followed by " *" in the error colour when the field is required.
class LibelleChamp final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibelleChamp)

public:
    explicit LibelleChamp(QWidget *parent = nullptr);
    ~LibelleChamp() override;

    void definir(const QString &texte, bool obligatoire);
    [[nodiscard]] const QString &texte() const;
    [[nodiscard]] bool obligatoire() const;

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void rendre();

    QString m_texte;
    bool m_obligatoire = false;
};
