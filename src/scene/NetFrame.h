#pragma once
// The request frame of the game server's clients (the request thread and the friends client): the
// common form fields, the three-step request (send with the loading bar, complete, read the reply),
// the failure path with its retry-or-give-up question and the error handler. Where the two clients
// differ (their question, what giving up does, what a failure reply sets) the frame calls hooks.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NetReply.h"
#include "net/HttpClient.h"
#include "scene/ThreadText.h"

namespace plat::co {
class HttpLoader;
}

namespace orv {

class Bamen;

class NetFrame : public ThreadText {
public:
    NetFrame();
    ~NetFrame() override;
    const char* className() const override { return "NetFrame"; }

    // Form fields in the order they are sent; a field ending in "[]" repeats once per entry.
    using Form = std::vector<std::pair<std::string, std::string>>;
    using Vars = std::map<std::string, std::string>;
    // Loading-bar budgets in frames.
    static constexpr int TIME_BAR = 100;
    static constexpr int TIME_BAR_UPLOAD = 300;
    // A server text shown to the player is cut to this many characters.
    static constexpr size_t MAX_LEN_MSG = 300;
    static constexpr const char* TYPE_FORM = "application/x-www-form-urlencoded";
    // The trace shows at most this much of a value or a reply.
    static constexpr size_t MAX_LOG_REPLY = 256;
    // Form fields whose values never reach the trace: player and friend ids, codes, passwords.
    static bool isSecretKey(std::string_view key);
    // Pairs as one trace text, secret values as "***".
    static std::string logForm(const Form& form);
    static std::string logVars(const Vars& vars);
    // lang, md, id0, id1, then the flow's fields.
    static Form formOf(const std::string& md, const Form& fields);
    // The POST of a form to URL_CURRENT + "php2/" + service.
    static plat::HttpRequest reqForm(const std::string& service, const Form& form);

protected:
    // One request: its three step names, service, md and fields (or its own request and trace
    // text), the loading bar's budget, and what its reply step does.
    struct Request {
        const char* steps[3] = {"", "", ""};
        std::string service;
        std::string md;
        Form fields;
        // Reached with the variables once ret is not below 0 (every reply with ownRet).
        std::function<void(const Vars&)> onReply;
        bool ownRet = false;
        size_t maxVars = NetReply::MAX_VARS;
        int bar = TIME_BAR;
        // A request of its own in place of the form, with the text the trace shows for it.
        std::function<plat::HttpRequest()> build;
        std::string logText;
        // A reply of bytes: the reply step is onBytes, and the reply stays in loaderTip for it.
        std::function<void()> onBytes;
    };

    // 1. Sending: retry is this request again; the bar, the request as a child, joined.
    void send(Request rq);
    // Clears the retry step once a reply has been accepted.
    void accept() { backFunc = nullptr; }
    // The failure path: the text waited on, then the question, or -2 with nothing to retry.
    void errorAndConf(const std::string& msg);
    void procError(std::exception_ptr e);
    void setResult(int res);

    // ---- Hooks ---------------------------------------------------------------------------------
    // The host whose result is set; the scene on top by default.
    virtual Bamen* resultHost() const;
    // A reply with ret below 0, before its message shows.
    virtual void onRefused() {}
    // The text of the error trace before the save's mark ("" by default).
    virtual std::string errMark() const { return ""; }
    // Opens the retry question and waits.
    virtual void openRetry() = 0;
    // The question's answer (0 retry); removes the question.
    virtual int closeRetry() = 0;
    // What follows the answer: retry sends again; giving up is the client's own.
    virtual void afterAnswer(int res) = 0;
    // Drops a question still shown when an error ends the step.
    virtual void dropRetry() {}

    plat::co::Step backFunc;
    Request cur;
    std::shared_ptr<plat::co::HttpLoader> loaderTip;

private:
    void complete();
    void reply();
    void askRetry();
    void answerRetry();
    std::string logName(const char* step) const;
};

}  // namespace orv
