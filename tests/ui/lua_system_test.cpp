/*
 * Checks the Lua host singleton through what it leaves behind: the result of a run, the text on
 * standard output, the stored last message, the calls to the error callback and the Lua stack. The
 * fixture opens a host for each test and releases it afterwards, so globals set by one test are
 * gone in the next. Run and RunFile pair the result with the captured output. RecordError stores
 * each report and answers g_callbackAnswer, which lets a test choose what the host gets back from
 * its callback.
 */
#include "ui/lua_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The callback is a free function, so its state lives at file scope and outlasts a test; SetUp
// puts both variables back.
std::vector<std::string> g_reports;
int32_t g_callbackAnswer = 1;

int32_t RecordError(const char* text) {
    g_reports.emplace_back(text);
    return g_callbackAnswer;
}

class LuaSystemTest : public testing::Test {
protected:
    void SetUp() override {
        g_reports.clear();
        g_callbackAnswer = 1;
        lua_ = LuaSystem::Instance();
        lua_->Open();
        lua_->SetErrorCallback(RecordError);
        // Valid from Open until Release; the state is null before Open.
        L = lua_->GetState();
    }
    void TearDown() override { LuaSystem::Release(); }

    // Runs a chunk and answers (result, what went to standard output).
    std::pair<int32_t, std::string> Run(const char* chunk) {
        // Only one capture of standard output can be active, so each must be ended by
        // GetCapturedStdout before the next Run.
        testing::internal::CaptureStdout();
        int32_t result = lua_->DoString(chunk);
        return {result, testing::internal::GetCapturedStdout()};
    }
    std::pair<int32_t, std::string> RunFile(const char* path) {
        testing::internal::CaptureStdout();
        int32_t result = lua_->DoFile(path);
        return {result, testing::internal::GetCapturedStdout()};
    }

    LuaSystem* lua_ = nullptr;
    lua_State* L = nullptr;
};

TEST_F(LuaSystemTest, AChunkThatRunsAnswersZeroAndWritesNothing) {
    auto [result, out] = Run("answer = 6 * 7");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(g_reports.empty());
    lua_getglobal(L, "answer");
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_pop(L, 1);
}

TEST_F(LuaSystemTest, ASyntaxErrorIsStoredPrintedAndReportedOnce) {
    // An unusual answer shows that the result really comes from the callback.
    g_callbackAnswer = 7;
    auto [result, out] = Run("x = ");
    EXPECT_EQ(result, 7);
    EXPECT_EQ(lua_->GetLastMessage().rfind("[string \"x = \"]:1:", 0), 0u) << lua_->GetLastMessage();
    EXPECT_EQ(out, lua_->GetLastMessage());
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], lua_->GetLastMessage());
}

TEST_F(LuaSystemTest, RunErrorsKeepTheirTextAndPartialEffects) {
    // The percent signs would come out changed if the message were used as a format string. The
    // assignment before the error stays in force, as nothing is rolled back.
    auto [result, out] = Run("done = 1; error('50% off %d')");
    EXPECT_NE(result, 0);
    EXPECT_NE(out.find("50% off %d"), std::string::npos);
    lua_getglobal(L, "done");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);
}

TEST_F(LuaSystemTest, AnErrorNeverAnswersZero) {
    // A callback answer of 0 would look like success, so it is turned into -1. With no callback
    // the result is the number of characters written: 3 for 'abc', whose level 0 keeps Lua from
    // adding a position. An empty message writes 0 characters and so falls back to -1 as well.
    g_callbackAnswer = 0;
    EXPECT_EQ(Run("error('x')").first, -1);
    lua_->SetErrorCallback(nullptr);
    auto [result, out] = Run("error('abc', 0)");
    EXPECT_EQ(result, 3);  // the characters written
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(Run("error('', 0)").first, -1);
}

TEST_F(LuaSystemTest, AnErrorRaisedInsideARegisteredFunctionTakesTheSamePath) {
    lua_register(L, "Twice", [](lua_State* state) -> int {
        lua_pushnumber(state, luaL_checknumber(state, 1) * 2);
        return 1;
    });
    EXPECT_EQ(Run("r = Twice(4)").first, 0);
    // luaL_checknumber leaves the C function by raising, and that error reaches the callback like
    // one from script code.
    EXPECT_NE(Run("r = Twice({})").first, 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("bad argument #1"), std::string::npos);
}

TEST_F(LuaSystemTest, TheStackIsRestoredAfterEveryRun) {
    // The 99 is a marker below the runs. The chunks cover success, a compile error, a raised
    // error, returned values that must be dropped, and indexing a nil field.
    lua_pushinteger(L, 99);
    int top = lua_gettop(L);
    for (const char* chunk : {"x = 1", "x = ", "error('e')", "return 1, 2, 3", "local t = {} t.a.b = 1"}) {
        Run(chunk);
        EXPECT_EQ(lua_gettop(L), top) << chunk;
    }
    testsupport::ScopedTempDir dir;
    dir.Write("bad.lua", "error('in file')");
    RunFile("bad.lua");
    RunFile("missing.lua");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(lua_tointeger(L, -1), 99);
}

TEST_F(LuaSystemTest, FilesRunWithTheirReportLinesAndErrors) {
    testsupport::ScopedTempDir dir;
    dir.Write("Scripts/Ok.lua", "fromFile = 'yes'\n");
    dir.Write("Scripts/Bad.lua", "\nerror('boom')\n");

    // The file was written as Scripts/Ok.lua, so the lookup has to accept backslashes and ignore
    // case, while the report line repeats the path as it was given.
    auto [ok, okOut] = RunFile("scripts\\ok.lua");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(okOut, "Load Script scripts\\ok.lua \n");
    lua_getglobal(L, "fromFile");
    EXPECT_STREQ(lua_tostring(L, -1), "yes");
    lua_pop(L, 1);

    auto [bad, badOut] = RunFile("Scripts/Bad.lua");
    EXPECT_NE(bad, 0);
    EXPECT_EQ(lua_->GetLastMessage().rfind("Scripts/Bad.lua\n", 0), 0u) << lua_->GetLastMessage();
    EXPECT_NE(lua_->GetLastMessage().find(":2: boom"), std::string::npos);
    EXPECT_EQ(badOut, lua_->GetLastMessage());

    auto [missing, missingOut] = RunFile("Scripts/None.lua");
    EXPECT_NE(missing, 0);
    EXPECT_NE(lua_->GetLastMessage().find("cannot open"), std::string::npos);
    EXPECT_NE(lua_->GetLastMessage().find("None.lua"), std::string::npos);
    // One report each for the bad and the missing file; the good one added none.
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(LuaSystemTest, AMissingGlobalIsReportedButNotPrinted) {
    testing::internal::CaptureStdout();
    lua_->GetGlobal("NoSuchTable");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "GetGlobal: 'NoSuchTable' is nil \n");
    // A missing global still leaves a nil on the stack, so the caller has to Pop either way.
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_->Pop();
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaSystemTest, TableFieldsAreReadByTheirType) {
    ASSERT_EQ(Run("Colour = { r = 10, g = 'x', ok = true, list = {} }").first, 0);
    lua_->GetGlobal("Colour");
    // Each call files the field under its own type, one slot each for number, string and boolean,
    // so the three reads below do not disturb one another.
    lua_->GetTable("r");
    lua_->GetTable("g");
    lua_->GetTable("ok");
    EXPECT_DOUBLE_EQ(lua_->GetNumber(), 10);
    EXPECT_EQ(lua_->GetString(), "x");
    EXPECT_TRUE(lua_->GetBoolean());
    // Missing fields and fields of other kinds leave every slot as it was.
    lua_->GetTable("b");
    lua_->GetTable("list");
    EXPECT_DOUBLE_EQ(lua_->GetNumber(), 10);
    EXPECT_EQ(lua_->GetString(), "x");
    // GetTable removes the field it read; only the table itself remains.
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_TRUE(lua_istable(L, -1));
    EXPECT_TRUE(g_reports.empty());
    lua_->Pop();

    // With a number on top instead of a table the call reports, leaves the stack alone and keeps
    // the old number, 10.
    lua_pushinteger(L, 3);
    lua_->GetTable("r");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "GetTable 'r' is nil \n");
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_DOUBLE_EQ(lua_->GetNumber(), 10);
}

TEST_F(LuaSystemTest, StackValuesAsText) {
    // A number counts as text, as in Lua, but a table does not. With three values on the stack, 4,
    // 40 and -4 lie outside it and give false or null.
    lua_pushinteger(L, 5);
    lua_pushstring(L, "five");
    lua_newtable(L);
    EXPECT_TRUE(lua_->IsString(1));
    EXPECT_TRUE(lua_->IsString(2));
    EXPECT_FALSE(lua_->IsString(3));
    EXPECT_STREQ(lua_->ToString(1), "5");
    EXPECT_STREQ(lua_->ToString(-2), "five");
    EXPECT_EQ(lua_->ToString(3), nullptr);
    EXPECT_FALSE(lua_->IsString(4));
    EXPECT_EQ(lua_->ToString(40), nullptr);
    EXPECT_EQ(lua_->ToString(-4), nullptr);
}

TEST(LuaSystemLifecycleTest, ReleaseForgetsTheInstanceAndItsState) {
    LuaSystem* first = LuaSystem::Instance();
    first->Open();
    first->DoString("kept = 1");
    LuaSystem::Release();
    LuaSystem* second = LuaSystem::Instance();
    // The state is compared rather than the pointers, because a new instance may get the old
    // address.
    EXPECT_EQ(second->GetState(), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_NE(second->DoString("x = 1"), 0);
    testing::internal::GetCapturedStdout();
    second->Open();
    EXPECT_EQ(second->DoString("assert(kept == nil)"), 0);
    LuaSystem::Release();
}

}  // namespace
