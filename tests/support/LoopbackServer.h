#pragma once
// An HTTP server on 127.0.0.1 for the tests: started on a free port, it records every request and
// answers each path from a queue of canned replies, then from the path's default (404 for a path
// with neither). A reply can be delayed, held back until the server stops, or be one of the faults.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace orv::test {

class LoopbackServer {
public:
    enum class Fault {
        NONE,
        // Promises a longer body, sends part of it and closes the connection.
        CLOSE,
        // A body of 5 MB, past the client's cap.
        OVER_CAP,
        // The body without its ret pairs.
        NO_RET,
        // The body as bytes (application/octet-stream).
        RAW,
        // The body as a web page (text/html).
        PAGE,
    };
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        // Never answers: the request is held until the server stops.
        bool never = false;
        Fault fault = Fault::NONE;

        static Reply hold() {
            Reply r;
            r.never = true;
            return r;
        }
        static Reply after(int ms, std::string body) {
            Reply r;
            r.body = std::move(body);
            r.delayMs = ms;
            return r;
        }
        static Reply with(Fault f, std::string body = "ret=0") {
            Reply r;
            r.body = std::move(body);
            r.fault = f;
            return r;
        }
    };
    // One member of an opponent party in the reply form (lists joined with ",").
    struct Member {
        std::string nm;
        int job = 0;
        int lv = 1;
        int plus = 0;
        std::vector<int> items;
        std::vector<int> sts;
        std::vector<int> mgcs;
        std::vector<int> zokus;
    };
    // A reply carrying an opponent: ret=0, nm, chr, then nm[i], job[i], lv[i], plus[i], items[i],
    // sts[i], mgcs[i], zokus[i] for each member; `extra` pairs are appended as given.
    static std::string opponentForm(const std::string& nm, const std::string& chr,
                                    const std::vector<Member>& members, const std::string& extra = "");
    struct Request {
        std::string method;
        std::string path;
        // The query as sent, and its pairs decoded, in order.
        std::string rawQuery;
        std::vector<std::pair<std::string, std::string>> query;
        std::vector<uint8_t> body;
        std::string contentType;
        // A form body's pairs decoded, in order (empty for other bodies).
        std::vector<std::pair<std::string, std::string>> form;
        // The values of a form field, in order.
        std::vector<std::string> values(const std::string& name) const;
        std::string value(const std::string& name) const;
    };

    // tls: speaks https with a self-signed certificate for 127.0.0.1, which a checking client refuses.
    explicit LoopbackServer(bool tls = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/" (https for a TLS server).
    std::string base() const;
    // The path's default reply.
    void answer(const std::string& path, Reply r);
    // A reply the path gives once, in order, before its default.
    void queue(const std::string& path, Reply r);
    std::vector<Request> requests() const;
    // Those of the requests that came to path, in order.
    std::vector<Request> requestsTo(const std::string& path) const;
    // Blocks (at most ms) until n requests have arrived; false when they did not.
    bool waitFor(size_t n, int ms = 5000) const;
    // A loopback port where nothing listens.
    static int closedPort();

    // ---- A working game server for the hand-over and the shared dungeons ----------------------
    // Paths without canned replies answer as the server would: hktgAdd keeps bodies under codes,
    // hktgGet serves each code once (NO_HKTG after that, or for a code never handed out), and the
    // dungeon paths keep uploads, list them and serve them.
    void serveGame();
    static constexpr const char* NO_HKTG = "no data for that code";
    // The codes handed out so far, and the dungeons kept (each upload's form).
    std::map<std::string, std::vector<uint8_t>> hktgBodies() const;
    struct Play {
        bool kari = false;
        // -1 until rated.
        int hyouka = -1;
    };
    struct Dung {
        std::string owner;
        Request upload;
        int suuPlay = 0;
        std::vector<int> ratings;
        // The plays on record, by player.
        std::map<std::string, Play> plays;
    };
    // Why the game service refuses a request to one of its paths: the method, the content type,
    // md and the common fields (lang, md, id0, id1) checked; "" when it is sound or the path is not
    // one of the service's. The refusal is ret=-1 with the reason as msg (a short text for the
    // hand-over download, which answers bytes).
    static std::string whyRefused(const Request& rq);
    // Every path of the game service.
    static std::vector<std::string> gamePaths();

    // ---- A board of 20 shared dungeons ---------------------------------------------------------
    // With serveGame, the list, download and rating paths answer from 20 fixed dungeons of other
    // authors, numbered 1-20 in list order, in place of the uploads. Each has one floor with one
    // unguarded box (item 10 + number % 5), no encounter monster, and one roster monster of job 5,
    // level 8, wearing item 13, whose sent stats are BOARD_STS. Dungeon 3 hides its contents
    // (suuItem -1), 4 is the player's own (auth 1), 5 was played as a trial and rated 2 (kari "1"),
    // 6 played and rated 3, 7 played and not rated; the rest have no play on record. A download
    // records a play (unrated, kari as asked), a rating its value. Every list and download reply
    // carries keika ("" until setKeika).
    static constexpr int SUU_BOARD = 20;
    static constexpr const char* BOARD_STS = "40,20,30,25,20,20,15";
    void serveBoard();
    // The download pairs of board dungeon no after its keika, hyouka, kari and auth.
    static std::vector<std::pair<std::string, std::string>> boardDung(int no);
    // The download pairs (after keika, hyouka, kari and auth) of a dungeon at the editor's limits:
    // 20 roster monsters of job 5 at the highest level, plus count and stats, with names of 5
    // full-width characters (0-9 on every floor's encounter list,
    // 10-19 each guarding the first box of one floor), 10 floors of 50 x 50 with 10 boxes each.
    static std::vector<std::pair<std::string, std::string>> largestDung();
    void setKeika(const std::string& keika);
    // The next download answers with these pairs changed or added (none: the pair left out).
    void spoilNextDung(std::map<std::string, std::optional<std::string>> changes);

    // ---- Versus bouts, class records and challenge records (game service) ------------------------
    // A start enters the player's party into its class (rank one of RANKS, every member's plus below
    // a bound other than 0) and opens a bout against the latest party another player entered there;
    // each win counts and brings the next one not met in this bout, an end closes the bout. With no
    // such party left the reply is a refusal. The records (get2) are one row per class: bouts
    // entered, wins, bouts of 2 wins or more, the best bout, bouts of TITLE_RUN wins, then the
    // player's place for each among the players of the class (0 for the best). A challenge record
    // (monslo) keeps each player's best per difficulty and answers the places from 1.
    static constexpr int TITLE_RUN = 5;
    // The ranking page (ranking.php, opened in the browser): an HTML page with a table per
    // difficulty of the best challenge records, RANK_ROWS rows at most, best first by the first.
    static constexpr int RANK_ROWS = 20;
    // A party entered as if that player had started a bout in the class.
    void addRival(const std::string& id0, const std::string& id1, const std::string& nm,
                  const std::string& chr, int rank, std::vector<Member> party);
    // Challenge records kept as if that player had sent them.
    void addChallenge(const std::string& id0, const std::string& id1, int mode, std::array<int, 5> best);
    // Why a party form in a request is refused ("" when sound): the lists agree in length (at most 5
    // members), every name is given, the numbers lie in their ranges and lists have their lengths.
    static std::string whyBadParty(const Request& rq, std::vector<Member>* out = nullptr);

    // ---- Friends (game service) -----------------------------------------------------------------
    // friendStart gives the player an invite code (the same one until friendStop ends it);
    // friendOubo applies with one: 0 and the inviter's name, 1 when applied already, -196 for a code
    // not in use, -198 for one's own, -199 between friends, -100 / -101 when the inviter / the
    // player has MAX_FRIENDS. friendCheck gives CHECK_ROWS waiting applications ("0,id0,id1,name")
    // with `all` of them; friendCheckR takes "1,id0,id1" (accept) or "2,id0,id1" (refuse) for each
    // and names the new friends. friendList gives LIST_ROWS friends a page ("1,id0,id1,,bouts,
    // since,name,chr,won,lost,,challenged,lost to"); friendBtl answers a friend's last party sent
    // and opens a bout that friendBtlR (res 0 won, 1 lost) closes; friendRelease ends a friendship
    // both ways. Names lose their commas in rows.
    static constexpr int MAX_FRIENDS = 30, CHECK_ROWS = 5, LIST_ROWS = 8;
    // As if that player had asked for an invite code: the code.
    std::string friendInvite(const std::string& id0, const std::string& id1, const std::string& pnm,
                             const std::string& chr, std::vector<Member> party);
    // As if that player had applied with the code: the ret of the reply.
    int friendApply(const std::string& id0, const std::string& id1, const std::string& pnm,
                    const std::string& chr, std::vector<Member> party, const std::string& cd);

    // As if that player had accepted every application waiting.
    void friendAccept(const std::string& id0, const std::string& id1);

    // ---- Error reports (game service) ----------------------------------------------------------
    // Each report received, in order, answered with ret=0. head: the header text of a houkokuDt
    // body (inflated), "" for a houkokuErr.php form or a body that does not read.
    struct Report {
        Request rq;
        std::string head;
    };
    std::vector<Report> reports() const;

private:
    struct BoardDung {
        std::string hyouka, kari;
        int suuPlay = 0;
        std::vector<int> ratings;
    };
    std::optional<Reply> boardReply(const Request& rq);
    bool board_ = false;
    std::string keika_;
    std::vector<BoardDung> boardDungs_;
    std::map<std::string, std::optional<std::string>> spoil_;

    std::optional<Reply> gameReply(const Request& rq);
    std::optional<Reply> versusReply(const Request& rq, const std::string& who);
    struct Entry {
        std::string owner, nm, chr;
        int rank = 0;
        std::vector<Member> party;
        int seq = 0;
    };
    struct Versus {
        std::string nm, chr;
        // The bout open, by class bound, with its wins and the parties met.
        std::optional<int> rank;
        int wins = 0;
        std::set<int> met;
        // Per class: entered, wins, bouts of 2 wins or more, best bout, bouts of TITLE_RUN wins.
        std::map<int, std::array<int, 5>> recs;
        // Per difficulty, the best of each of the five challenge records.
        std::map<int, std::array<int, 5>> challenge;
    };
    std::optional<Reply> nextRival(Versus& v, const std::string& who);
    std::vector<Entry> entries_;
    struct Friend {
        int since = 0;
        // Bouts this player started against the friend and won, lost.
        int won = 0, lost = 0;
    };
    struct Friendly {
        std::string pnm, chr;
        std::vector<Member> party;
        std::string cd;
        // Applicants, in order, and friends.
        std::vector<std::string> applied;
        std::map<std::string, Friend> friends;
        // The friend of the bout open.
        std::optional<std::string> bout;
    };
    std::optional<Reply> friendReply(const Request& rq, const std::string& who);
    std::string invite(Friendly& f);
    Reply apply(const std::string& who, const std::string& cd);
    void befriend(const std::string& a, const std::string& b);
    std::map<std::string, Friendly> friendly_;
    int nextInvite_ = 0, friendSeq_ = 0;
    std::map<std::string, Versus> versus_;
    // The player's last play download, for keika.
    std::set<std::string> played_;
    std::vector<Report> reports_;
    bool game_ = false;
    int nextCode_ = 0;
    std::map<std::string, std::vector<uint8_t>> hktg_;
    // Codes whose save was taken over.
    std::set<std::string> hktgSpent_;
    std::vector<Dung> dungs_;
    // The reply to give after its delay; none when the server stopped meanwhile.
    std::optional<Reply> handle(const Request& rq);

    std::unique_ptr<httplib::Server> svr_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::deque<Reply>> queues_;
    std::vector<Request> requests_;
    bool stopping_ = false;
};

}  // namespace orv::test
