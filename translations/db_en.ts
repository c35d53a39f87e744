<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>db::Connection</name>
    <message>
        <source>Sem conexão com o banco de dados. Verifique a rede e o servidor e tente novamente.</source>
        <translation>No connection to the database. Check the network and the server and try again.</translation>
    </message>
    <message>
        <source>Detalhe: %1</source>
        <translation>Detail: %1</translation>
    </message>
</context>
</TS>
