// The tests' own PostgreSQL server answers on loopback with the password of its pgpass file.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "pgtestutil.h"

TEST(PgServer, AnswersOnLoopbackWithThePasswordFile) {
  std::string Info = dbtest::PgConnInfo();
  ASSERT_FALSE(Info.empty());
  EXPECT_NE(Info.find("host=127.0.0.1"), std::string::npos);
  EXPECT_EQ(Info.find("password"), std::string::npos); // the password stays in the pgpass file
  PGconn* C = PQconnectdb(Info.c_str());
  ASSERT_EQ(PQstatus(C), CONNECTION_OK) << PQerrorMessage(C);
  PGresult* R = PQexec(C, "SELECT current_setting('server_version_num')::int / 10000");
  ASSERT_EQ(PQresultStatus(R), PGRES_TUPLES_OK);
  EXPECT_EQ(std::string(PQgetvalue(R, 0, 0)), "15");
  PQclear(R);
  PQfinish(C);
  // Without the pgpass file the server refuses.
  std::string NoPass = Info.substr(0, Info.find(" passfile="));
  C = PQconnectdb((NoPass + " passfile=/nonexistent").c_str());
  EXPECT_NE(PQstatus(C), CONNECTION_OK);
  PQfinish(C);
}
