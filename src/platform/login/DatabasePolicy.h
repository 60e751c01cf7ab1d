#pragma once

// What of the program's database is the login's to say, told to the database layer's mechanisms
// (the workstations' rights, the backup and the restore) once at the start of every program that
// opens the database, before it opens it: Hospital and the server wizard, and every program of the
// tests and benchmarks. The login opens the program's database (its connection entry, its schema
// brought forward before anyone logs on) and keeps its users:
// - what the workstations' role may not do on PostgreSQL: read the password verifiers, the
//   sessions logged on or the log-on challenges; write a rights row, a group's rights or the
//   rights objects; make an employee a user or undo it (his code, his login name, whether he is
//   discontinued) or delete an employee; write the settings (gen_AppConfig), the database's
//   identity among them; count a wrong log-on or read the count;
// - what marks a database and its backups as the program's and whose they are: its settings row
//   (gen_AppConfig) with the database's identity and the backup device of its backups, and its
//   employees;
// - what a restore keeps of the live database whatever the backup holds (keepUsers): the
//   sessions logged on (PostgreSQL), and the users' rights, the rights groups and objects, the
//   login names and the passwords unless the administrator takes the backup's (and then the
//   passwords the restored rows give none);
// - which restored rows are refused: users who could not work (usersProblem).
namespace login {

void registerDatabasePolicy();

} // namespace login
