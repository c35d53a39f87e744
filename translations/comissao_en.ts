<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_RFaturamentoLiquidoComissaoMotorista</name>
    <message>
        <source>Relatório de Faturamento Liquido para Comissão</source>
        <translation>Net Billing Report for Commission</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>à</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Viagem</source>
        <translation>Trip</translation>
    </message>
    <message>
        <source>CTe</source>
        <translation>CTe</translation>
    </message>
    <message>
        <source>Apuração</source>
        <translation>Assessment</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Documento Base</source>
        <translation>Base Document</translation>
    </message>
    <message>
        <source>Cte</source>
        <translation>Cte</translation>
    </message>
    <message>
        <source>Filtro Data</source>
        <translation>Date Filter</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>Prestação Serviço</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Modo</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Imprimir Bônus</source>
        <translation>Print Bonus</translation>
    </message>
    <message>
        <source>Imprimir um Motorista por Página</source>
        <translation>Print One Driver per Page</translation>
    </message>
</context>
</TS>
