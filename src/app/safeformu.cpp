/*
 * Asks whether to save before content is dropped. The two accepting buttons record sf_yes or sf_no
 * before they accept, while every way of rejecting leaves the initial sf_cancel. Ask shows the
 * dialog modally and returns that answer, unless a hook is set, in which case the hook answers and
 * no window appears.
 */
#include "app/safeformu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tsafeform::Tsafeform(QWidget *Owner)
    : QDialog(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QString::fromStdString(TR(wfrage)));
    MeldungL = new QLabel(QString::fromStdString(TR(wspeichernfrage)), this);
    MeldungL->setAlignment(Qt::AlignCenter);
    MeldungL->setWordWrap(true);
    MeldungL->setMinimumSize(360, 60);
    SpeichernB = new QPushButton(QString::fromStdString(TR(wdoSpeichern)), this);
    // Saving is the default button, so Return answers sf_yes.
    SpeichernB->setDefault(true);
    nichtspeichernB = new QPushButton(QString::fromStdString(TR(wdontSpeichern)), this);
    nichtB = new QPushButton(QString::fromStdString(TR(wdontClose)), this);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(SpeichernB);
    knoepfe->addWidget(nichtspeichernB);
    knoepfe->addStretch(1);
    knoepfe->addWidget(nichtB);
    auto *l = new QVBoxLayout(this);
    l->addWidget(MeldungL, 1);
    l->addLayout(knoepfe);

    connect(SpeichernB, &QPushButton::clicked, this, [this] {
        // The answer is stored before accept, so it is already set when exec returns.
        FAnswer = sf_yes;
        accept();
    });
    connect(nichtspeichernB, &QPushButton::clicked, this, [this] {
        FAnswer = sf_no;
        accept();
    });
    // The cancel button, Escape and the close icon all leave FAnswer at sf_cancel.
    connect(nichtB, &QPushButton::clicked, this, &QDialog::reject);
    PasseInBildschirm(this);
}

std::function<TSafeAnswer(QWidget *Owner)> &Tsafeform::AskHook()
{
    // The hook is a function-local static: it exists on first use and stays set for every later
    // Ask until it is cleared.
    static std::function<TSafeAnswer(QWidget *)> hook;
    return hook;
}

TSafeAnswer Tsafeform::Ask(QWidget *Owner)
{
    if (AskHook())
        return AskHook()(Owner);
    Tsafeform f(Owner);
    // The result of exec is ignored, because only Answer distinguishes saving from not saving.
    f.exec();
    return f.Answer();
}
