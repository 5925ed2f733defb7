// The host's answers: any object name, method and value, posted in any order
// with frames and with the receiver switched on and off. Each answer for an
// active object's host callback arrives exactly once, in the order posted, in
// the next frame; nothing else is reached (an operation declared but not for
// the host, an inactive object, an unknown one), and each dropped answer is said.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "engine/host/Host.h"

#include "FuzzCheck.h"

namespace {

class Receiver : public engine::Behaviour {
    ENGINE_TYPE(Receiver)
public:
    std::vector<std::string> reached;  ///< "method:value" of every operation reached
    void onAnswer(std::string value) { reached.push_back("onAnswer:" + value); }
    void secret(std::string value) { reached.push_back("secret:" + value); }
};

}  // namespace

ENGINE_MESSAGES(Receiver) { m.HostOp("onAnswer", &Receiver::onAnswer).Op("secret", &Receiver::secret); }

namespace {

struct Game {
    // Never deleted: a runtime ending after main would outlive the engine's own statics.
    engine::Runtime* runtime = nullptr;
    engine::Ref<Receiver> receiver, asleep;
    engine::Ref<engine::SceneObject> receiverObject;
};

Game& TheGame() {
    static Game game = [] {
        Game g;
        engine::RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null/none";  // never saved: nothing is stored
        g.runtime = new engine::Runtime(o);
        auto& r = engine::SceneObject::Create("Receiver");
        g.receiver = engine::Ref<Receiver>(r.AddComponent<Receiver>());
        g.receiverObject = engine::Ref<engine::SceneObject>(r);
        auto& a = engine::SceneObject::Create("Asleep");
        g.asleep = engine::Ref<Receiver>(a.AddComponent<Receiver>());
        a.SetActive(false);
        engine::SceneObject::Create("Plain");
        return g;
    }();
    return game;
}

struct Answer {
    std::string object, method, value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    game.runtime->Tick(0.02f);  // nothing left over from the last input
    game.receiverObject->SetActive(true);
    game.receiver->reached.clear();

    const char* objects[] = {"Receiver", "Asleep", "Plain", "Nobody"};
    const char* methods[] = {"onAnswer", "secret", "undeclared", ""};
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    auto piece = [&]() {
        std::size_t length = next() % 12;
        length = std::min(length, size - std::min(i, size));
        std::string s(reinterpret_cast<const char*>(data) + i, length);
        i += length;
        return s;
    };

    engine::LogCapture log;
    std::vector<Answer> pending;
    std::vector<std::string> expected;
    int answered = 0;
    const auto token = engine::Host::service().answered.Add(
        [&](const std::string&, const std::string&, const std::string&, bool) { ++answered; });
    bool active = true;
    while (i < size) {
        const std::uint8_t op = next();
        switch (op % 3) {
            case 0: {
                const std::uint8_t o = next(), m = next();
                Answer a{o % 5 < 4 ? objects[o % 5] : piece(), m % 5 < 4 ? methods[m % 5] : piece(), piece()};
                engine::Host::SendMessage(a.object, a.method, a.value);
                pending.push_back(std::move(a));
                break;
            }
            case 1: {
                const int warnings = log.Count(engine::LogType::Warning);
                answered = 0;
                int dropped = 0;
                for (const Answer& a : pending) {
                    if (a.object == "Receiver" && active && a.method == "onAnswer")
                        expected.push_back("onAnswer:" + a.value);
                    else ++dropped;
                }
                game.runtime->Tick(0.02f);
                FUZZ_CHECK(answered == static_cast<int>(pending.size()),
                           "an answer was delivered more or less than once");
                FUZZ_CHECK(log.Count(engine::LogType::Warning) - warnings == dropped, "a dropped answer went unsaid");
                pending.clear();
                break;
            }
            case 2:
                active = !active;
                game.receiverObject->SetActive(active);
                break;
        }
        FUZZ_CHECK(game.receiver->reached == expected, "the receiver's callbacks differ from the answers posted");
        FUZZ_CHECK(game.asleep->reached.empty(), "an inactive object was reached");
    }
    engine::Host::service().answered.Remove(token);
    return 0;
}
