-- The standard codes. A caption that the district has changed stays as it is.

INSERT INTO Tavo2k_SchMgt (SchMgt_Id, SchMgt_Desc, Language_Desc) VALUES
    (0, 'All managements', 'सभी प्रबंधन'),
    (1, 'Department of education', 'शिक्षा विभाग'),
    (2, 'Tribal welfare department', 'आदिम जाति कल्याण विभाग'),
    (3, 'Local body', 'स्थानीय निकाय'),
    (4, 'Private aided', 'निजी सहायता प्राप्त'),
    (5, 'Private unaided', 'निजी गैर-सहायता प्राप्त'),
    (6, 'Others', 'अन्य'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_SchCat (SchCat_Id, SchCat_Desc, Language_Desc) VALUES
    (0, 'All categories', 'सभी श्रेणियाँ'),
    (1, 'Primary only', 'केवल प्राथमिक'),
    (2, 'Primary with upper primary', 'प्राथमिक व उच्च प्राथमिक'),
    (3, 'Primary with upper primary & sec./H.Sec', 'प्राथमिक, उच्च प्राथमिक व माध्यमिक'),
    (4, 'Upper primary only', 'केवल उच्च प्राथमिक'),
    (5, 'Upper primary with sec./H.Sec', 'उच्च प्राथमिक व माध्यमिक'),
    (9, 'No Response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_ResiType (ResiType_Id, ResiType_Desc, Language_Desc) VALUES
    (1, 'Ashram (Govt.)', 'आश्रम (शासकीय)'),
    (2, 'Non-ashram (Govt.)', 'गैर-आश्रम (शासकीय)'),
    (3, 'Private', 'निजी'),
    (4, 'Others', 'अन्य'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_BldStatus (BldStatus_Id, BldStatus_Desc, Language_Desc, VISIBLE_YN) VALUES
    (1, 'Private', 'निजी', 0),
    (2, 'Rented', 'किराये का', 0),
    (3, 'Government', 'शासकीय', 0),
    (4, 'Government school in a rent free building', 'किराया-मुक्त भवन में शासकीय विद्यालय', 0),
    (5, 'No building', 'भवन नहीं', 0),
    (9, 'No response', 'उत्तर नहीं दिया', 0)
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_Water (Water_Id, Water_Desc, Language_Desc, VISIBLE_YN) VALUES
    (1, 'Handpump', 'हैंडपंप', 0),
    (2, 'Well', 'कुआँ', 0),
    (3, 'Tap water', 'नल का पानी', 0),
    (4, 'Others', 'अन्य', 0),
    (5, 'None', 'कोई नहीं', 0),
    (9, 'No response', 'उत्तर नहीं दिया', 0)
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_BndryWall (BndryWall_Id, BndryWall_Desc, Language_Desc, VISIBLE_YN) VALUES
    (1, 'Pucca', 'पक्की', 0),
    (2, 'Pucca but broken', 'पक्की पर टूटी हुई', 0),
    (3, 'Barbed wire fencing', 'कँटीले तार की बाड़', 0),
    (4, 'Hedges', 'झाड़ियों की बाड़', 0),
    (5, 'No boundary wall', 'चारदीवारी नहीं', 0),
    (6, 'Others', 'अन्य', 0),
    (9, 'No response', 'उत्तर नहीं दिया', 0)
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_TchCaste (TchCaste_Id, TchCaste_Desc, Language_Desc, VISIBLE_YN) VALUES
    (1, 'General', 'सामान्य', 0),
    (2, 'Scheduled caste', 'अनुसूचित जाति', 0),
    (3, 'Scheduled tribe', 'अनुसूचित जनजाति', 0),
    (4, 'Other backward class', 'अन्य पिछड़ा वर्ग', 0),
    (5, 'Other reserved class', 'अन्य आरक्षित वर्ग', 0),
    (6, 'Others', 'अन्य', 0),
    (9, 'No response', 'उत्तर नहीं दिया', 0)
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_TchCat (TchCat_Id, TchCat_Desc, Language_Desc) VALUES
    (1, 'Head teacher', 'प्रधानाध्यापक'),
    (2, 'Acting head teacher', 'प्रभारी प्रधानाध्यापक'),
    (3, 'Teacher', 'शिक्षक'),
    (4, 'Para-teacher', 'पैरा-शिक्षक'),
    (5, 'Part-time teacher', 'अंशकालिक शिक्षक'),
    (6, 'Community teacher', 'सामुदायिक शिक्षक'),
    (7, 'Language teacher', 'भाषा शिक्षक'),
    (8, 'Others', 'अन्य'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_TchAQual (TchAQual_Id, TchAQual_Desc, Language_Desc) VALUES
    (1, 'Below secondary', 'माध्यमिक से कम'),
    (2, 'Secondary', 'माध्यमिक'),
    (3, 'Higher secondary', 'उच्चतर माध्यमिक'),
    (4, 'Graduate', 'स्नातक'),
    (5, 'Postgraduate', 'स्नातकोत्तर'),
    (6, 'M.Phil. or Ph.D.', 'एम.फिल. या पीएच.डी.'),
    (7, 'Others', 'अन्य'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_TchPQual (TchPQual_Id, TchPQual_Desc, Language_Desc) VALUES
    (1, 'Certificate in teaching', 'शिक्षण प्रमाण-पत्र'),
    (2, 'Diploma in teaching', 'शिक्षण डिप्लोमा'),
    (3, 'B.Ed. or equivalent', 'बी.एड. या समकक्ष'),
    (4, 'M.Ed. or equivalent', 'एम.एड. या समकक्ष'),
    (5, 'Others', 'अन्य'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_TchClsTaught (TchClsTaught_Id, TchClsTaught_Desc, Language_Desc) VALUES
    (1, 'Primary only', 'केवल प्राथमिक'),
    (2, 'Mostly primary', 'मुख्यतः प्राथमिक'),
    (3, 'Upper primary only', 'केवल उच्च प्राथमिक'),
    (4, 'Mostly upper primary', 'मुख्यतः उच्च प्राथमिक'),
    (5, 'Pre-primary', 'पूर्व-प्राथमिक'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_TchSubTaught (TchSubTaught_Id, TchSubTaught_Desc, Language_Desc) VALUES
    (1, 'All subjects', 'सभी विषय'),
    (2, 'Languages', 'भाषाएँ'),
    (3, 'Mathematics', 'गणित'),
    (4, 'Science', 'विज्ञान'),
    (5, 'Social studies', 'सामाजिक अध्ययन'),
    (9, 'No response', 'उत्तर नहीं दिया')
ON CONFLICT DO NOTHING;

INSERT INTO Tavo2k_MedInstr (MedInstr_Id, MedInstr_Desc, VISIBLE_YN) VALUES
    (4, '04 - Hindi', 0),
    (19, '19 - English', 0)
ON CONFLICT DO NOTHING;

INSERT INTO Dba_Rollback_Segs (Segment_Name, Tablespace_Name, Min_Extents, Max_Extents, Status) VALUES
    ('SYSTEM', 'SYSTEM', 2, 121, 'ONLINE'),
    ('RB_TEMP', 'SYSTEM', 2, 121, 'OFFLINE'),
    ('RB1', 'ROLLBACK_DATA', 2, 121, 'ONLINE'),
    ('RB2', 'ROLLBACK_DATA', 2, 121, 'ONLINE'),
    ('RB_LARGE', 'ROLLBACK_DATA', 2, 505, 'OFFLINE')
ON CONFLICT DO NOTHING;
