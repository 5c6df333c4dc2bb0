/*
 * This is the program-thread side of a control block. send emits deliverSignal with the block's
 * widget segment name, the instance, the widget method and the value. ask turns the block-local
 * request index into its kind's request signal, emits it through the answer gate, and waits at
 * most RYW_ANSWER_WAIT_MS for a reply. Each typed answer slot passes its value, by kind, to
 * answered, which stores it under the block's request of that kind. Texts are converted between
 * the program's bytes and QString with a codec looked up from codecName.
 */
#include "rywcontrol.h"

#include <QTextCodec>

#include "programtext.h"
#include "thisblock.h"
#include "widgetcallbacks.h"

namespace {

using RequestSignal = void (RyWControl::*)(uint);
// This is indexed by int(Request), so its order must follow the Request enum from Idx to Radio.
constexpr RequestSignal requestSignals[requestKinds] = {
    &RyWControl::requestForIdx,    &RyWControl::requestForTxt,      &RyWControl::requestForType,
    &RyWControl::requestForStr,    &RyWControl::requestForData,     &RyWControl::requestForDouble,
    &RyWControl::requestForDial,   &RyWControl::requestForSlider,   &RyWControl::requestForInt,
    &RyWControl::requestForText,   &RyWControl::requestForProgress, &RyWControl::requestForCheck,
    &RyWControl::requestForButton, &RyWControl::requestForRadio,
};

} // namespace

void RyWControl::send(const char *method, uint instance, const QVariant &value)
{
    emit deliverSignal(thisBlock.widget, instance, method, value);
}

QVariant RyWControl::ask(int request, uint instance)
{
    // request is the index in this block's own request list. Its kind picks the signal, and the
    // gate is keyed by the same local index.
    const RequestSignal signal = requestSignals[int(thisBlock.requests[request].kind)];
    // If no answer comes before the deadline, whatever the store already holds is returned. That
    // is the previous answer, or an invalid QVariant if there was none.
    return answers.request(request, [&] { (this->*signal)(instance); },
                           std::chrono::milliseconds(RYW_ANSWER_WAIT_MS));
}

// An answer of a kind this block does not ask for is not its business.
void RyWControl::answered(Request kind, QVariant value)
{
    // The answer is stored under the block's request of that kind. For example, combo requests
    // Idx, Txt, Type, Str and Data sit at indices 0 to 4.
    for (int i = 0; i < thisBlock.requestCount; ++i)
        if (thisBlock.requests[i].kind == kind)
            answers.answer(i, std::move(value));
}

QTextCodec *RyWControl::nationalCodec() const { return programTextCodec(codecName); }

// A null text becomes an empty string.
QString RyWControl::fromProgram(const char *text) const { return nationalCodec()->toUnicode(text ? text : ""); }

QByteArray RyWControl::toProgram(const QString &text) const { return nationalCodec()->fromUnicode(text); }

// Each typed slot wraps its value in a QVariant and routes it by its kind.
void RyWControl::answeredNewIdx(int value) { answered(Request::Idx, value); }
void RyWControl::answeredNewTxt(QString value) { answered(Request::Txt, value); }
void RyWControl::answeredNewType(int value) { answered(Request::Type, value); }
void RyWControl::answeredNewStr(QString value) { answered(Request::Str, value); }
void RyWControl::answeredNewData(QVariant value) { answered(Request::Data, value); }
void RyWControl::answeredNewDouble(double value) { answered(Request::Double, value); }
void RyWControl::answeredNewDial(int value) { answered(Request::Dial, value); }
void RyWControl::answeredNewSlider(int value) { answered(Request::Slider, value); }
void RyWControl::answeredNewInt(int value) { answered(Request::Int, value); }
void RyWControl::answeredNewText(QString value) { answered(Request::Text, value); }
void RyWControl::answeredNewProgress(QString value) { answered(Request::Progress, value); }
void RyWControl::answeredNewCheck(uint value) { answered(Request::Check, value); }
void RyWControl::answeredNewButton(bool value) { answered(Request::Button, value); }
void RyWControl::answeredNewRadio(bool value) { answered(Request::Radio, value); }
